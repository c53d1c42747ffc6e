#include "platform/Button.h"

#include <algorithm>

namespace engine {

void Button::bind(Component& owner, std::function<void()> call) {
    listeners_.push_back({nextId_++, Ref<Component>(owner), std::move(call), true});
}

ListenerId Button::addListener(Component& owner, std::function<void()> call) {
    const ListenerId id = nextId_++;
    listeners_.push_back({id, Ref<Component>(owner), std::move(call), false});
    return id;
}

void Button::removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id && !l.fromScene; });
}

void Button::removeAllListeners() {
    std::erase_if(listeners_, [](const Listener& l) { return !l.fromScene; });
}

void Button::click() {
    // A listener may add or remove listeners, or destroy this button: run a snapshot, and stop
    // once the button is gone.
    const auto snapshot = listeners_;
    for (const auto& l : snapshot) {
        if (!alive()) return;
        if (l.owner) l.call();
    }
}

}  // namespace engine
