// Object: a named node of the scene tree with a transform and a list of components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace engine {

class World;

class Object {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return *world_; }
    bool alive() const { return *life_; }
    const LifeToken& lifeToken() const { return life_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return active_; }
    /// Active itself and every ancestor too; kept until this object's or an ancestor's flag
    /// changes or it moves to another parent.
    bool activeInHierarchy() const { return activeKnown_ ? activeInHierarchy_ : findActiveInHierarchy(); }
    void setActive(bool active);

    // Hierarchy. Children are kept in order; child(i) is nullptr outside 0..childCount()-1.
    Object* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Object* child(int index) const;
    const std::vector<Object*>& children() const { return children_; }
    /// Moves this object under `parent` (nullptr: to the top of the scene), as the last child. False,
    /// with nothing moved, when that would make a loop or `parent` is destroyed or being destroyed
    /// (which is logged).
    bool setParent(Object* parent, bool keepWorldPosition = true);
    int siblingIndex() const;

    // Transform (no rotation: the game never rotates anything).
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 position() const;
    void setPosition(Vec3 p);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 lossyScale() const;

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        adopt(std::move(owned));
        return ref;
    }
    /// The first live component of type T (or derived from it), or nullptr.
    template <class T>
    T* getComponent() const {
        static_assert(std::is_same_v<typename T::SelfType, T>,
                      "a class derived from a component other than through Behaviour needs its own isA");
        for (const auto& c : components_)
            if (c->alive() && c->isA(componentType<T>())) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        static_assert(std::is_same_v<typename T::SelfType, T>,
                      "a class derived from a component other than through Behaviour needs its own isA");
        std::vector<T*> out;
        for (const auto& c : components_)
            if (c->alive() && c->isA(componentType<T>())) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    /// Removes a component at once: it gets no further calls, its sequences end.
    void removeComponent(Component& component);
    template <class T>
    void removeComponent() {
        if (T* c = getComponent<T>()) removeComponent(*c);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Templates belong to no scene: never found, drawn, updated or simulated.
    bool isTemplate() const { return template_; }
    bool persistent() const { return persistent_; }
    /// This object's place in the world's count of objects created (from 1, never reused); the bots
    /// tell objects apart by it in their lines.
    std::uint64_t serial() const { return serial_; }

private:
    friend class World;
    void adopt(std::unique_ptr<Component> component);
    void detachFromParent();
    bool findActiveInHierarchy() const;
    /// Forgets the kept active-in-hierarchy state of this object and its subtree. A kept state
    /// implies a kept one in every ancestor, so an object that kept none has no descendant that does.
    void forgetActiveInHierarchy();

    World* world_;
    LifeToken life_ = std::make_shared<bool>(true);
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    mutable bool activeKnown_ = false;
    mutable bool activeInHierarchy_ = false;
    bool template_ = false;
    bool persistent_ = false;
    bool pendingDestroy_ = false;
    bool dying_ = false;  ///< its onDestroy calls are running
    std::uint64_t serial_ = 0;
    mutable std::uint32_t treeIndex_ = 0;  ///< place in the world's last tree walk
    mutable std::uint64_t treeWalk_ = 0;   ///< which walk that was
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
