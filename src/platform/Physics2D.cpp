#include <cmath>
#include "platform/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "platform/Collider2D.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace engine {

namespace {

/// A collider as its body's fixtures were built from it.
struct Shape {
    Ref<Collider2D> collider;
    unsigned revision = 0;
    std::vector<b2Vec2> outline;   ///< offset, not scaled, at most Box2D's vertex count
    float width = 0.0f;            ///< of the outline at scale 1 (see widthOf)
    b2Fixture* fixture = nullptr;  ///< none where it has no area at the body's scale
};

struct Body {
    Ref<Object> object;
    b2Body* body = nullptr;
    std::vector<Shape> shapes;
    Vec3 scale{1, 1, 1};
    Vec3 placed{};  ///< where the body was last put or left; a different position means the game moved it
    /// The last step that found its object live, active and with a shape or a fall.
    std::uint64_t seenInStep = 0;
    std::uint64_t wokenInStep = 0;  ///< the last step in which it was made, moved or reshaped
    /// Put where Box2D's solver would move it by a hair; the step puts it there.
    bool unsettled = false;
};

/// Two colliders that touch.
struct Touch {
    Ref<Collider2D> a, b;
    bool same(const Collider2D* x, const Collider2D* y) const {
        return (a.get() == x && b.get() == y) || (a.get() == y && b.get() == x);
    }
};

/// Steps run after the last change: Box2D may find a new contact in one step and test it for
/// touching in the next, after which nothing changes until the game does.
constexpr int kStepsAfterChange = 2;

/// Only pairs with a trigger are reported, so only they need contacts: solids pass each other by.
constexpr std::uint16_t kSolid = 1, kTrigger = 2;

}  // namespace

struct Physics2D::Impl {
    b2World world{b2Vec2(0.0f, -9.81f)};
    /// By the objects' serials: bodies are made and destroyed in the order their objects were made.
    std::map<std::uint64_t, Body> bodies;
    std::vector<Body*> carrying;  ///< this step's falling bodies
    /// The pairs touching after the last step. Box2D makes a body's contacts anew whenever its fixtures
    /// are rebuilt (a collider added, a shape or scale changed), so a contact begins when its pair was
    /// not touching before, not when Box2D says so.
    std::vector<Touch> touching;
    int stepsOwed = 0;  ///< steps still to run after the last change

    void destroyAll() {
        for (auto& [serial, b] : bodies) world.DestroyBody(b.body);
        bodies.clear();
    }
    ~Impl() { destroyAll(); }
};

Physics2D::Physics2D(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}
Physics2D::~Physics2D() = default;

void Physics2D::setGravity(Vec2 g) {
    gravity_ = g;
    impl_->world.SetGravity(b2Vec2(g.x, g.y));
}

void Physics2D::clear() {
    impl_->destroyAll();
    impl_->touching.clear();
    impl_->stepsOwed = 0;
    setGravity({0.0f, -9.81f});
}

namespace {

/// Calls `fn` with each enabled collider of the object, in order.
template <class Fn>
void forEachCollider(const Object& o, Fn fn) {
    for (const auto& c : o.components())
        if (c->alive() && c->enabled() && c->isA(componentType<Collider2D>()))
            fn(static_cast<Collider2D&>(*c));
}

bool hasCollider(const Object& o) {
    bool any = false;
    forEachCollider(o, [&](Collider2D&) { any = true; });
    return any;
}

/// Whether the body was built from the object's colliders as they are now (its scale aside).
bool sameColliders(const Body& body, const Object& o) {
    std::size_t i = 0;
    bool same = true;
    forEachCollider(o, [&](Collider2D& c) {
        same = same && i < body.shapes.size() && body.shapes[i].collider.get() == &c &&
               body.shapes[i].revision == c.revision();
        ++i;
    });
    return same && i == body.shapes.size();
}

/// An outline at a scale, as Box2D takes it.
struct Scaled {
    std::array<b2Vec2, b2_maxPolygonVertices> points;
    int count = 0;
};

Scaled scaled(const Shape& shape, Vec3 scale) {
    Scaled out;
    for (const b2Vec2& p : shape.outline) out.points[out.count++] = b2Vec2(p.x * scale.x, p.y * scale.y);
    return out;
}

/// How narrow the outline is: over its edges, the least of the farthest point's distance from
/// the edge (0 for fewer than 3 points or all on a line).
float widthOf(const b2Vec2* points, int n) {
    float width = -1.0f;
    for (int i = 0; n >= 3 && i < n; ++i) {
        const b2Vec2 edge = points[(i + 1) % n] - points[i];
        const float length = edge.Length();
        if (length <= b2_linearSlop) continue;
        float farthest = 0.0f;
        for (int j = 0; j < n; ++j)
            farthest = std::max(farthest, std::abs(b2Cross(edge, points[j] - points[i])) / length);
        width = width < 0.0f ? farthest : std::min(width, farthest);
    }
    return std::max(width, 0.0f);
}

/// Whether the shape at this scale is wider than Box2D's linear slop in every direction. Box2D
/// merges points closer than that, so a thinner outline (a box of size 0, an object scaled to 0)
/// has no area for it: one build would stop at an assertion, another would make a box of 2 by 2.
/// A scale changes the width by a factor between its smallest and largest part, so the width
/// at scale 1 settles most cases without measuring.
bool hasArea(const Shape& shape, Vec3 scale, const Scaled& points) {
    const float least = std::min(std::abs(scale.x), std::abs(scale.y));
    const float most = std::max(std::abs(scale.x), std::abs(scale.y));
    if (shape.width * least > 2.0f * b2_linearSlop) return true;
    if (shape.width * most < 0.5f * b2_linearSlop) return false;
    return widthOf(points.points.data(), points.count) > b2_linearSlop;
}

b2Fixture* addFixture(b2Body& body, Collider2D& c, const Scaled& points) {
    b2PolygonShape shape;
    shape.Set(points.points.data(), points.count);
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = true;  // the game never wants things pushed apart, only told they touch
    def.density = 1.0f;
    def.filter.categoryBits = c.isTrigger() ? kTrigger : kSolid;
    def.filter.maskBits = c.isTrigger() ? (kTrigger | kSolid) : kTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    return body.CreateFixture(&def);
}

void buildFixtures(Body& body, const Object& o, Vec3 scale) {
    for (b2Fixture* f = body.body->GetFixtureList(); f;) {
        b2Fixture* next = f->GetNext();
        body.body->DestroyFixture(f);
        f = next;
    }
    body.shapes.clear();
    body.scale = scale;
    forEachCollider(o, [&](Collider2D& c) {
        // Every collider is noted, even one without an area to build, so that it counts as built.
        Shape& shape = body.shapes.emplace_back();
        shape.collider = Ref<Collider2D>(c);
        shape.revision = c.revision();
        for (Vec2 p : c.outline()) {
            if (shape.outline.size() == b2_maxPolygonVertices) break;
            shape.outline.emplace_back(p.x + c.offset().x, p.y + c.offset().y);
        }
        shape.width = widthOf(shape.outline.data(), static_cast<int>(shape.outline.size()));
        const Scaled points = scaled(shape, scale);
        if (hasArea(shape, scale, points)) shape.fixture = addFixture(*body.body, c, points);
    });
}

/// The same colliders at another scale (an object that grows or shrinks): the fixtures take the
/// new outlines in place and keep their contacts; the body's mass and broad-phase boxes follow
/// as if they had been built anew. False where a collider would gain or lose its area at the new
/// scale: then the body needs building again.
bool rescaleFixtures(Body& body, Vec3 scale) {
    for (const Shape& s : body.shapes) {
        const Scaled points = scaled(s, scale);
        if (hasArea(s, scale, points) != (s.fixture != nullptr)) return false;
        if (s.fixture)
            static_cast<b2PolygonShape*>(s.fixture->GetShape())->Set(points.points.data(), points.count);
    }
    body.scale = scale;
    body.body->ResetMassData();
    body.body->SetTransform(body.body->GetPosition(), body.body->GetAngle());
    return true;
}

/// Where Box2D's solver leaves a body that does not move: at its centre of mass less its local
/// centre, which may differ by a hair from where it was put.
b2Vec2 solvedPosition(const b2Body& b) {
    return b.GetWorldCenter() - b.GetLocalCenter();
}

bool settled(const b2Body& b) {
    return solvedPosition(b) == b.GetPosition();
}

/// Whether putting the body where the solver would leave it keeps it there: its centre of mass,
/// taken again from that position, solves to the same place.
bool settlesByPlacing(const b2Body& b) {
    const b2Vec2 p = solvedPosition(b);
    return (p + b.GetLocalCenter()) - b.GetLocalCenter() == p;
}

/// Brings the body's fixtures, mass and place in line with its object. True where it was
/// reshaped or moved.
bool follow(Body& body, const Object& o, std::uint64_t& rebuilds) {
    bool changed = false;
    const Vec3 scale = o.lossyScale();
    if (!sameColliders(body, o)) {
        if (!body.shapes.empty()) ++rebuilds;
        buildFixtures(body, o, scale);
        changed = true;
    } else if (!(body.scale == scale)) {
        if (!rescaleFixtures(body, scale)) buildFixtures(body, o, scale);
        changed = true;
    }
    if (body.body->GetMass() <= 0.0f) {
        // Without fixtures Box2D leaves the mass at 0, and gravity moves nothing of no mass.
        b2MassData unit;
        unit.mass = 1.0f;
        unit.center.SetZero();
        unit.I = 0.0f;
        body.body->SetMassData(&unit);
    }
    const Vec3 pos = o.position();
    if (!(body.placed == pos)) {
        body.body->SetTransform(b2Vec2(pos.x, pos.y), 0.0f);
        body.placed = pos;
        changed = true;
    }
    return changed;
}

/// What a step must do, found while the bodies follow their objects.
struct Needs {
    bool change = false;  ///< something was made, moved, reshaped or removed, or falls
    bool solve = false;   ///< something falls, or stands where only the solver can settle it
};

/// Sets how the body moves in this step: it falls, or it holds still, awake after a change and
/// asleep once its contacts were tested since (until it changes again they stay as they are, so
/// Box2D need not test them while what it touches rests too).
void hold(Body& body, const Rigidbody2D* falling, bool changed, std::uint64_t step, Needs& needs) {
    b2Body& b = *body.body;
    b.SetGravityScale(falling ? falling->gravityScale() : 0.0f);
    if (falling) {
        b.SetSleepingAllowed(false);  // wakes it
    } else {
        b.SetLinearVelocity(b2Vec2(0, 0));
        b.SetSleepingAllowed(true);
    }
    if (changed) {
        b.SetAwake(true);
        body.wokenInStep = step;
        body.unsettled = !settled(b);
        needs.solve = needs.solve || (body.unsettled && !settlesByPlacing(b));
    } else if (!falling && b.IsAwake() && step - body.wokenInStep >= kStepsAfterChange) {
        b.SetAwake(false);
    }
    needs.change = needs.change || changed || falling;
    needs.solve = needs.solve || falling;
}

}  // namespace

void Physics2D::step(float dt) {
    Impl& impl = *impl_;
    auto& bodies = impl.bodies;
    // Bring the bodies in line with the scene: new colliders, removed ones, moved objects. Only
    // objects with a collider or a rigid body are looked at.
    const std::uint64_t thisStep = ++steps_;
    Needs needs;
    std::size_t seen = 0;
    impl.carrying.clear();
    for (Object* object : world_.treeOrder().bodies) {
        Object& o = *object;
        if (!o.activeInHierarchy()) continue;
        const Rigidbody2D* rb = o.getComponent<Rigidbody2D>();
        const Rigidbody2D* falling =
            rb && rb->enabled() && rb->type() == Rigidbody2D::Type::Dynamic ? rb : nullptr;
        if (!falling && !hasCollider(o)) continue;  // a falling body needs no collider
        auto [it, fresh] = bodies.try_emplace(o.serial());
        Body& body = it->second;
        if (fresh) {
            const Vec3 pos = o.position();
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(pos.x, pos.y);
            def.userData.pointer = reinterpret_cast<uintptr_t>(&body);
            body = Body{Ref<Object>(o), impl.world.CreateBody(&def), {}, {}, pos};
        }
        body.seenInStep = thisStep;
        ++seen;
        const bool changed = follow(body, o, fixtureRebuilds_) || fresh;
        hold(body, falling, changed, thisStep, needs);
        if (falling && falling->gravityScale() != 0.0f) impl.carrying.push_back(&body);
    }
    if (seen != bodies.size()) {
        needs.change = true;
        for (auto it = bodies.begin(); it != bodies.end();) {
            if (it->second.seenInStep != thisStep) {
                impl.world.DestroyBody(it->second.body);
                it = bodies.erase(it);
            } else {
                ++it;
            }
        }
    }

    // A world where nothing changed since the steps after the last change stays as it is. Where
    // nothing falls, a step of no time finds and tests the contacts without solving, and bodies
    // put by a hair off where the solver would leave them are then put there, as it would.
    if (needs.change) impl.stepsOwed = kStepsAfterChange;
    if (impl.stepsOwed == 0) return;
    --impl.stepsOwed;
    impl.world.Step(needs.solve ? dt : 0.0f, 8, 3);
    for (b2Body* b = impl.world.GetBodyList(); b; b = b->GetNext()) {
        Body& body = *reinterpret_cast<Body*>(b->GetUserData().pointer);
        if (body.unsettled && !needs.solve) b->SetTransform(solvedPosition(*b), 0.0f);
        body.unsettled = false;
    }

    // Falling bodies carry their objects along.
    for (Body* body : impl.carrying) {
        Object& obj = *body->object;
        const b2Vec2 p = body->body->GetPosition();
        obj.setPosition({p.x, p.y, obj.position().z});
        body->placed = obj.position();
    }

    // Trigger contacts, reported to both objects once the step is over.
    std::vector<Touch> now, begun;
    for (b2Contact* contact = impl.world.GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        auto* a = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
        if (!a || !b || !a->alive() || !b->alive()) continue;
        now.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b)});
        const auto& before = impl.touching;
        if (std::none_of(before.begin(), before.end(), [&](const Touch& t) { return t.same(a, b); }))
            begun.push_back(now.back());
    }
    impl.touching = std::move(now);
    for (const Touch& c : begun) {
        if (!c.a || !c.b || !(c.a->isTrigger() || c.b->isTrigger())) continue;
        const Ref<Object> objectA(c.a->object()), objectB(c.b->object());
        const auto report = [](const Ref<Object>& self, const Ref<Object>& other) {
            if (!self || !other) return;
            std::vector<Component*> list;
            for (auto& comp : self->components()) list.push_back(comp.get());
            for (Component* comp : list)
                if (other && comp->isActiveAndEnabled()) comp->onTriggerEnter(*other);
        };
        report(objectA, objectB);
        report(objectB, objectA);
    }
}

Object* Physics2D::overlapPoint(Vec2 point) {
    Object* top = nullptr;
    int topOrder = 0;
    for (Object* object : world_.treeOrder().bodies) {
        Object& o = *object;
        if (!o.activeInHierarchy()) continue;
        bool hit = false;
        forEachCollider(o, [&](const Collider2D& c) { hit = hit || c.overlapPoint(point); });
        if (!hit) continue;
        const auto* sprite = o.getComponent<SpriteRenderer>();
        const int order = sprite ? sprite->sortingOrder() : 0;
        if (!top || order >= topOrder) {
            top = &o;
            topOrder = order;
        }
    }
    return top;
}

Object* Physics2D::touchedAt(Vec2 point) {
    if (Object* hit = overlapPoint(point)) return hit;
    Object* nearest = nullptr;
    float nearestDistance = 0;
    for (Object* object : world_.treeOrder().bodies) {
        if (!object->activeInHierarchy()) continue;
        forEachCollider(*object, [&](const Collider2D& c) {
            if (!c.touchPoint(point)) return;
            const Vec2 centre = c.touchCentre();
            const float d = std::hypot(centre.x - point.x, centre.y - point.y);
            if (!nearest || d < nearestDistance) {
                nearest = object;
                nearestDistance = d;
            }
        });
    }
    return nearest;
}

}  // namespace engine
