/*
 * Keeps a tree of objects whose stored position and scale are relative to the parent; world values
 * are worked out by walking up. Parentless objects sit in the world's root list, except templates.
 * The parent link and these lists must change together, as setParent() does through
 * detachFromParent(). Whether an object is active in the hierarchy is remembered until it or an
 * ancestor is switched or moved.
 */
#include "platform/Object.h"

#include <algorithm>

#include "platform/World.h"

namespace engine {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Object::~Object() = default;

void Object::setName(std::string name) { world_->rename(*this, std::move(name)); }

bool Object::findActiveInHierarchy() const {
    activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy());
    activeKnown_ = true;
    return activeInHierarchy_;
}

void Object::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    forgetActiveInHierarchy();
}

void Object::forgetActiveInHierarchy() {
    // Stopping here is enough: below a forgotten object, answers survive only at or under a child
    // that is itself switched off, and those do not depend on this object.
    if (!activeKnown_) return;
    activeKnown_ = false;
    for (Object* child : children_) child->forgetActiveInHierarchy();
}

Object* Object::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Object::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Object::detachFromParent() {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    std::erase(list, this);
    parent_ = nullptr;
    forgetActiveInHierarchy();
}

bool Object::setParent(Object* parent, bool keepWorldPosition) {
    for (const Object* p = parent; p; p = p->parent_)
        if (p == this) return false;  // would make a loop
    if (!world_->takesChildren(parent, "move", name_)) return false;
    // Both are read before detaching, since they are computed through the old parent.
    const Vec3 world = position();
    const Vec3 worldScale = lossyScale();
    detachFromParent();
    world_->treeChanged();
    parent_ = parent;
    if (template_ && !parent) {
        // a template root stays out of the scene list
    } else {
        (parent ? parent->children_ : world_->roots_).push_back(this);
    }
    // Only ever set here: moving out from under a persistent parent keeps the mark.
    if (parent && parent->persistent_) persistent_ = true;
    if (keepWorldPosition) {
        setPosition(world);
        const Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    return true;
}

Vec3 Object::position() const {
    if (!parent_) return localPosition_;
    return parent_->position() + scaled(localPosition_, parent_->lossyScale());
}

void Object::setPosition(Vec3 p) {
    if (!parent_) {
        localPosition_ = p;
        return;
    }
    const Vec3 origin = parent_->position();
    const Vec3 s = parent_->lossyScale();
    const Vec3 d = p - origin;
    // Undoes position(): a parent at x 10 with scale 2 and a target of 16 give a local x of 3. An
    // axis with zero scale keeps the offset undivided.
    localPosition_ = {s.x != 0 ? d.x / s.x : d.x, s.y != 0 ? d.y / s.y : d.y, s.z != 0 ? d.z / s.z : d.z};
}

Vec3 Object::lossyScale() const {
    Vec3 s = localScale_;
    for (const Object* p = parent_; p; p = p->parent_) s = scaled(s, p->localScale_);
    return s;
}

void Object::adopt(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    c.kinds_ = World::kindsOf(c);
    components_.push_back(std::move(component));
    world_->treeChanged();
    // Components added to a live object awake at once; a scene being built, or a template,
    // awakes them all together later.
    if (!template_ && world_->awakeNow_) {
        c.awoken_ = true;
        // The component is already listed and has its object_, so the hook can use both.
        c.awake();
    }
}

void Object::removeComponent(Component& component) { component.destroyNow(); }

}  // namespace engine
