#include "platform/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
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
    bool built = false;  ///< it had an area, so it has a fixture
};

struct Body {
    Ref<Object> object;
    b2Body* body = nullptr;
    std::vector<Shape> shapes;
    Vec3 scale{1, 1, 1};
    Vec3 placed{};  ///< where the body was last put or left; a different position means the game moved it
    std::uint64_t seenInStep = 0;  ///< the last step that found its object live, active and with a shape or a fall
};

/// Two colliders that touch.
struct Touch {
    Ref<Collider2D> a, b;
    bool same(const Collider2D* x, const Collider2D* y) const {
        return (a.get() == x && b.get() == y) || (a.get() == y && b.get() == x);
    }
};

/// Steps run after the last change: Box2D finds a new contact in one step and tests it for
/// touching in the next, after which nothing changes until the game does.
constexpr int kStepsAfterChange = 2;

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
        if (c->alive() && c->enabled() && c->isA(componentType<Collider2D>())) fn(static_cast<Collider2D&>(*c));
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

/// The collider's outline as Box2D takes it: offset, scaled, at most Box2D's vertex count.
std::vector<b2Vec2> scaledOutline(const Collider2D& c, Vec3 scale) {
    std::vector<Vec2> outline = c.outline();
    if (outline.size() > b2_maxPolygonVertices) outline.resize(b2_maxPolygonVertices);
    std::vector<b2Vec2> points;
    for (Vec2 p : outline) points.emplace_back((p.x + c.offset().x) * scale.x, (p.y + c.offset().y) * scale.y);
    return points;
}

/// Whether the outline is wider than Box2D's linear slop in every direction. Box2D merges points
/// closer than that, so a thinner outline (a box of size 0, an object scaled to 0) has no area
/// for it: one build would stop at an assertion, another would make a box of 2 by 2.
bool hasArea(const std::vector<b2Vec2>& points) {
    const std::size_t n = points.size();
    if (n < 3) return false;
    float width = -1.0f;  // the narrowest, over the edges, of the farthest point from the edge
    for (std::size_t i = 0; i < n; ++i) {
        const b2Vec2 edge = points[(i + 1) % n] - points[i];
        const float length = edge.Length();
        if (length <= b2_linearSlop) continue;
        float farthest = 0.0f;
        for (const b2Vec2& p : points) farthest = std::max(farthest, std::abs(b2Cross(edge, p - points[i])) / length);
        width = width < 0.0f ? farthest : std::min(width, farthest);
    }
    return width > b2_linearSlop;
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
        const std::vector<b2Vec2> points = scaledOutline(c, scale);
        body.shapes.push_back({Ref<Collider2D>(c), c.revision(), hasArea(points)});
        if (!body.shapes.back().built) return;
        b2PolygonShape shape;
        shape.Set(points.data(), static_cast<int>(points.size()));
        b2FixtureDef def;
        def.shape = &shape;
        def.isSensor = true;  // the game never wants things pushed apart, only told they touch
        def.density = 1.0f;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        body.body->CreateFixture(&def);
    });
}

/// The same colliders at another scale (an object that grows or shrinks): the fixtures take the
/// new outlines in place and keep their contacts; the body's mass and broad-phase boxes follow
/// as if they had been built anew. False where a collider would gain or lose its area at the new
/// scale: then the body needs building again.
bool rescaleFixtures(Body& body, Vec3 scale) {
    for (const Shape& s : body.shapes)
        if (!s.built && hasArea(scaledOutline(*s.collider, scale))) return false;
    for (b2Fixture* f = body.body->GetFixtureList(); f; f = f->GetNext()) {
        const auto* c = reinterpret_cast<const Collider2D*>(f->GetUserData().pointer);
        const std::vector<b2Vec2> points = scaledOutline(*c, scale);
        if (!hasArea(points)) return false;
        static_cast<b2PolygonShape*>(f->GetShape())->Set(points.data(), static_cast<int>(points.size()));
    }
    body.scale = scale;
    body.body->ResetMassData();
    body.body->SetTransform(body.body->GetPosition(), body.body->GetAngle());
    return true;
}

}  // namespace

void Physics2D::step(float dt) {
    Impl& impl = *impl_;
    auto& bodies = impl.bodies;
    // Bring the bodies in line with the scene: new colliders, removed ones, moved objects. Only
    // objects with a collider or a rigid body are looked at. A body the game left alone sleeps.
    const std::uint64_t thisStep = ++steps_;
    bool changed = false;  // something new, moved, reshaped, falling or removed
    std::size_t seen = 0;
    impl.carrying.clear();
    for (Object* object : world_.treeOrder().bodies) {
        Object& o = *object;
        if (!o.activeInHierarchy()) continue;
        const Rigidbody2D* rb = o.getComponent<Rigidbody2D>();
        const bool falls = rb && rb->enabled() && rb->type() == Rigidbody2D::Type::Dynamic;
        if (!falls && !hasCollider(o)) continue;  // a falling body needs no collider
        auto [it, fresh] = bodies.try_emplace(o.serial());
        Body& body = it->second;
        const Vec3 pos = o.position();
        bool woken = fresh;
        if (fresh) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(pos.x, pos.y);
            body = Body{Ref<Object>(o), impl.world.CreateBody(&def), {}, {}, pos};
        }
        body.seenInStep = thisStep;
        ++seen;
        const Vec3 scale = o.lossyScale();
        if (!sameColliders(body, o)) {
            if (!body.shapes.empty()) ++fixtureRebuilds_;
            buildFixtures(body, o, scale);
            woken = true;
        } else if (!(body.scale == scale)) {
            if (!rescaleFixtures(body, scale)) buildFixtures(body, o, scale);
            woken = true;
        }
        if (body.body->GetMass() <= 0.0f) {
            // Without fixtures Box2D leaves the mass at 0, and gravity moves nothing of no mass.
            b2MassData unit;
            unit.mass = 1.0f;
            unit.center.SetZero();
            unit.I = 0.0f;
            body.body->SetMassData(&unit);
        }
        body.body->SetGravityScale(falls ? rb->gravityScale() : 0.0f);
        if (!(body.placed == pos)) {
            body.body->SetTransform(b2Vec2(pos.x, pos.y), 0.0f);
            body.placed = pos;
            woken = true;
        }
        if (falls) {
            body.body->SetSleepingAllowed(false);  // wakes it
            if (rb->gravityScale() != 0.0f) impl.carrying.push_back(&body);
        } else {
            body.body->SetLinearVelocity(b2Vec2(0, 0));
            body.body->SetSleepingAllowed(true);
        }
        if (woken) body.body->SetAwake(true);
        changed = changed || woken || falls;
    }
    if (seen != bodies.size()) {
        changed = true;
        for (auto it = bodies.begin(); it != bodies.end();) {
            if (it->second.seenInStep != thisStep) {
                impl.world.DestroyBody(it->second.body);
                it = bodies.erase(it);
            } else {
                ++it;
            }
        }
    }

    // A world where nothing changed since the steps after the last change stays as it is.
    if (changed) impl.stepsOwed = kStepsAfterChange;
    if (impl.stepsOwed == 0) return;
    --impl.stepsOwed;
    impl.world.Step(dt, 8, 3);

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

}  // namespace engine
