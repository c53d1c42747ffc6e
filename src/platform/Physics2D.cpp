#include <cmath>
#include "platform/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/Collider2D.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace engine {

namespace {

struct Body {
    Ref<Object> object;
    b2Body* body = nullptr;
    std::vector<std::pair<Ref<Collider2D>, unsigned>> shapes;  ///< collider and the revision it was built from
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

}  // namespace

struct Physics2D::Impl {
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::unordered_map<Object*, Body> bodies;
    /// The pairs touching after the last step. Box2D makes a body's contacts anew whenever its fixtures
    /// are rebuilt (a collider added, a shape or scale changed), so a contact begins when its pair was
    /// not touching before, not when Box2D says so.
    std::vector<Touch> touching;

    ~Impl() {
        for (auto& [o, b] : bodies) world.DestroyBody(b.body);
    }
};

Physics2D::Physics2D(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}
Physics2D::~Physics2D() = default;

void Physics2D::setGravity(Vec2 g) {
    gravity_ = g;
    impl_->world.SetGravity(b2Vec2(g.x, g.y));
}

void Physics2D::clear() {
    for (auto& [o, b] : impl_->bodies) impl_->world.DestroyBody(b.body);
    impl_->bodies.clear();
    impl_->touching.clear();
    setGravity({0.0f, -9.81f});
}

namespace {

std::vector<Collider2D*> activeColliders(const Object& o) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : o.getComponents<Collider2D>())
        if (c->enabled()) out.push_back(c);
    return out;
}

/// Whether the body was built from these colliders as they are now (its scale aside).
bool sameColliders(const Body& body, const std::vector<Collider2D*>& colliders) {
    if (body.shapes.size() != colliders.size()) return false;
    for (std::size_t i = 0; i < colliders.size(); ++i)
        if (body.shapes[i].first.get() != colliders[i] || body.shapes[i].second != colliders[i]->revision())
            return false;
    return true;
}

/// The collider's outline as Box2D takes it: offset, scaled, at most Box2D's vertex count.
std::vector<b2Vec2> scaledOutline(const Collider2D& c, Vec3 scale) {
    std::vector<Vec2> outline = c.outline();
    if (outline.size() > b2_maxPolygonVertices) outline.resize(b2_maxPolygonVertices);
    std::vector<b2Vec2> points;
    for (Vec2 p : outline) points.emplace_back((p.x + c.offset().x) * scale.x, (p.y + c.offset().y) * scale.y);
    return points;
}

void buildFixtures(Body& body, const std::vector<Collider2D*>& colliders, Vec3 scale) {
    for (b2Fixture* f = body.body->GetFixtureList(); f;) {
        b2Fixture* next = f->GetNext();
        body.body->DestroyFixture(f);
        f = next;
    }
    body.shapes.clear();
    body.scale = scale;
    for (Collider2D* c : colliders) {
        // Every collider is noted, even one without an area to build, so that it counts as built.
        body.shapes.emplace_back(Ref<Collider2D>(c), c->revision());
        const std::vector<b2Vec2> points = scaledOutline(*c, scale);
        if (points.size() < 3) continue;
        b2PolygonShape shape;
        shape.Set(points.data(), static_cast<int>(points.size()));
        b2FixtureDef def;
        def.shape = &shape;
        def.isSensor = true;  // the game never wants things pushed apart, only told they touch
        def.density = 1.0f;
        def.userData.pointer = reinterpret_cast<uintptr_t>(c);
        body.body->CreateFixture(&def);
    }
}

/// The same colliders at another scale (an object that grows or shrinks): the fixtures take the
/// new outlines in place and keep their contacts; the body's mass and broad-phase boxes follow
/// as if they had been built anew.
void rescaleFixtures(Body& body, Vec3 scale) {
    body.scale = scale;
    for (b2Fixture* f = body.body->GetFixtureList(); f; f = f->GetNext()) {
        const auto* c = reinterpret_cast<const Collider2D*>(f->GetUserData().pointer);
        const std::vector<b2Vec2> points = scaledOutline(*c, scale);
        static_cast<b2PolygonShape*>(f->GetShape())->Set(points.data(), static_cast<int>(points.size()));
    }
    body.body->ResetMassData();
    body.body->SetTransform(body.body->GetPosition(), body.body->GetAngle());
}

}  // namespace

void Physics2D::step(float dt) {
    auto& bodies = impl_->bodies;
    // Bring the bodies in line with the scene: new colliders, removed ones, moved objects. Only
    // objects with a collider or a rigid body are looked at.
    const std::uint64_t thisStep = ++steps_;
    for (Object* object : world_.treeOrder().bodies) {
        Object& o = *object;
        if (!o.activeInHierarchy()) continue;
        const auto colliders = activeColliders(o);
        const Rigidbody2D* rb = o.getComponent<Rigidbody2D>();
        const bool falls = rb && rb->enabled() && rb->type() == Rigidbody2D::Type::Dynamic;
        if (colliders.empty() && !falls) continue;  // a falling body needs no collider
        auto [it, fresh] = bodies.try_emplace(&o);
        Body& body = it->second;
        const Vec3 pos = o.position();
        if (fresh || !body.object) {
            if (body.body) impl_->world.DestroyBody(body.body);
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.allowSleep = false;
            def.position.Set(pos.x, pos.y);
            body = Body{Ref<Object>(o), impl_->world.CreateBody(&def), {}, {}, pos};
        }
        body.seenInStep = thisStep;
        const Vec3 scale = o.lossyScale();
        if (!sameColliders(body, colliders)) {
            if (!body.shapes.empty()) ++fixtureRebuilds_;
            buildFixtures(body, colliders, scale);
        } else if (!(body.scale == scale)) {
            rescaleFixtures(body, scale);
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
        }
        if (!falls) body.body->SetLinearVelocity(b2Vec2(0, 0));
    }
    for (auto it = bodies.begin(); it != bodies.end();) {
        if (it->second.seenInStep != thisStep || !it->second.object) {
            impl_->world.DestroyBody(it->second.body);
            it = bodies.erase(it);
        } else {
            ++it;
        }
    }

    impl_->world.Step(dt, 8, 3);

    // Falling bodies carry their objects along.
    for (auto& [o, body] : bodies) {
        Object* obj = body.object.get();
        if (!obj) continue;
        const Rigidbody2D* rb = obj->getComponent<Rigidbody2D>();
        if (!rb || !rb->enabled() || rb->type() != Rigidbody2D::Type::Dynamic || rb->gravityScale() == 0.0f) continue;
        const b2Vec2 p = body.body->GetPosition();
        const Vec3 old = obj->position();
        obj->setPosition({p.x, p.y, old.z});
        body.placed = obj->position();
    }

    // Trigger contacts, reported to both objects once the step is over.
    std::vector<Touch> now, begun;
    for (b2Contact* contact = impl_->world.GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        auto* a = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
        if (!a || !b || !a->alive() || !b->alive()) continue;
        now.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b)});
        const auto& before = impl_->touching;
        if (std::none_of(before.begin(), before.end(), [&](const Touch& t) { return t.same(a, b); }))
            begun.push_back(now.back());
    }
    impl_->touching = std::move(now);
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
        for (Collider2D* c : activeColliders(o))
            if (c->overlapPoint(point)) hit = true;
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
        for (Collider2D* c : activeColliders(*object)) {
            if (!c->touchPoint(point)) continue;
            const Vec2 centre = c->touchCentre();
            const float d = std::hypot(centre.x - point.x, centre.y - point.y);
            if (!nearest || d < nearestDistance) {
                nearest = object;
                nearestDistance = d;
            }
        }
    }
    return nearest;
}

}  // namespace engine
