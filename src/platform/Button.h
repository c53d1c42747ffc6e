// Button: a UI control that runs its click listeners when pressed and released over it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Component.h"

namespace engine {

using ListenerId = std::uint64_t;

class Button : public Behaviour<Button> {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }

    /// A listener set by the scene content. `owner` is the component whose operation it calls:
    /// a listener whose owner is gone never runs. Scene listeners survive removeAllListeners().
    void bind(Component& owner, std::function<void()> call);
    /// A listener added by game code at run time.
    ListenerId addListener(Component& owner, std::function<void()> call);
    void removeListener(ListenerId id);
    /// Removes every run-time listener; the scene's bindings stay.
    void removeAllListeners();
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    /// Runs the listeners as a click does (in the order they were added). The engine calls it;
    /// tests may too.
    void click();

private:
    struct Listener {
        ListenerId id;
        Ref<Component> owner;
        std::function<void()> call;
        bool fromScene;
    };
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
    bool interactable_ = true;
};

}  // namespace engine
