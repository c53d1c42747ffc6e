// Component: a behaviour attached to an Object. The engine calls its hooks; it owns its
// timed sequences and delayed calls, which end with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace engine {

class Object;
class World;

/// Identifies one running sequence of a component, for stopSequence().
using SequenceId = std::uint64_t;

/// Names a component class for getComponent<T>() without dynamic_cast: the address of a tag
/// that exists once per class.
using ComponentType = const void*;
template <class T>
inline constexpr char kComponentTypeTag = 0;
template <class T>
constexpr ComponentType componentType() {
    return &kComponentTypeTag<T>;
}

class Component {
public:
    /// The class getComponent<T>() compares against; every class it looks up names itself here.
    using SelfType = Component;
    virtual ~Component();

    Object& object() const { return *object_; }
    World& world() const;

    bool enabled() const { return enabled_; }
    /// Switching a component on for the first time lets its start() run before its next update;
    /// switching it on again later calls onEnable().
    void setEnabled(bool on);
    /// Enabled, alive, and its object active in the hierarchy: the engine calls its hooks.
    bool isActiveAndEnabled() const;
    bool alive() const { return *life_; }
    const LifeToken& lifeToken() const { return life_; }

    // Hooks, in the order the engine calls them in a component's life.
    virtual void awake() {}   ///< at creation (for scene content: once the whole scene exists)
    virtual void start() {}   ///< once, before the first update in which the component is enabled
    virtual void onEnable() {}  ///< switched on again after it was off (start() covers the first time)
    virtual void fixedUpdate() {}  ///< every fixed step (0.02 s of game time)
    virtual void onTriggerEnter(Object& other) { (void)other; }  ///< a trigger contact began
    virtual void onPointerDown() {}  ///< the pointer went down on this object's collider
    virtual void onPointerDrag() {}  ///< every frame while the pointer that went down here is held
    virtual void onPointerUp() {}    ///< the pointer that went down here was released
    virtual void update() {}         ///< every frame
    virtual void onDestroy() {}      ///< the component or its object is being destroyed

    /// A fresh copy for a template's clone: settings are copied, running sequences are not.
    virtual std::unique_ptr<Component> clone() const = 0;

    /// Whether this component is a `type` (its own class or one it derives from). A class that
    /// derives from Component other than through Behaviour answers for itself too.
    virtual bool isA(ComponentType type) const { return type == componentType<Component>(); }
    /// Whether the frame has anything to call: start, onEnable, update or fixedUpdate is its own.
    /// Components without them cost the frame nothing.
    virtual bool takesFrames() const { return true; }

    // Timed sequences. The coroutine runs at once up to its first wait.
    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    bool isRunning(SequenceId id) const;

    // Delayed calls, run in the sequence step on game time. Stopping sequences does not cancel them.
    void invoke(std::function<void()> call, float delay);
    void invokeRepeating(std::function<void()> call, float delay, float period);
    void cancelInvokes();

protected:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class Object;
    friend class World;

    struct Running {
        SequenceId id;
        Sequence::Handle handle;
        double resumeAt = 0.0;
        std::uint64_t startedFrame = 0;
        bool stopped = false;
        bool inside = false;  ///< currently executing; destroyed after it suspends
    };
    struct Delayed {
        std::function<void()> call;
        double dueAt = 0.0;
        double period = -1.0;  ///< < 0 runs once
        std::uint64_t startedFrame = 0;
        bool cancelled = false;
    };

    void resume(Running& r);
    void sweepSequences();
    void runSequences(double now, std::uint64_t frame);
    void runInvokes(double now, std::uint64_t frame);
    void markDestroyed();
    /// onDestroy, then dead; once only, even if onDestroy destroys this component again.
    void destroyNow();
    /// The first sequence or delayed call puts the component on the frame's timed list.
    void becomeTimed();

    Object* object_ = nullptr;
    LifeToken life_ = std::make_shared<bool>(true);
    bool enabled_ = true;
    bool started_ = false;
    bool awoken_ = false;
    bool destroying_ = false;
    bool timed_ = false;  ///< has started a sequence or a delayed call: the frame's timed step visits it
    unsigned kinds_ = 0;  ///< what the world keeps it listed for (World::Kind), set when adopted
    std::vector<Running> sequences_;
    std::vector<Delayed> invokes_;
    SequenceId nextSequence_ = 1;
    int runningDepth_ = 0;
};

/// Base for concrete components: provides clone() through the copy constructor, the class's
/// type for getComponent<T>(), and whether it has frame hooks of its own.
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    using SelfType = Derived;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    bool isA(ComponentType type) const override {
        return type == componentType<Derived>() || Base::isA(type);
    }
    bool takesFrames() const override {
        // A hook the class did not declare is still Component's own: its pointer type says so.
        using Hook = void (Component::*)();
        return !std::is_same_v<decltype(&Derived::start), Hook> || !std::is_same_v<decltype(&Derived::onEnable), Hook> ||
               !std::is_same_v<decltype(&Derived::update), Hook> ||
               !std::is_same_v<decltype(&Derived::fixedUpdate), Hook>;
    }
};

}  // namespace engine
