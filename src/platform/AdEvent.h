// AdEvent: one event of an advert (loaded, closed, ...) with handlers added and removed one by one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

/// Names one handler of one event; ids start at 1 so that 0 means "none registered".
using AdHandlerId = std::uint64_t;

template <class... Args>
class AdEvent {
public:
    AdHandlerId add(std::function<void(const Args&...)> handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void remove(AdHandlerId id) {
        std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
    }
    void clear() { handlers_.clear(); }

    /// Runs the handlers in the order they were added. A handler may remove handlers (its own
    /// included): one removed before its turn does not run.
    void raise(const Args&... args) {
        const auto snapshot = handlers_;
        for (const Handler& h : snapshot)
            if (registered(h.id)) h.call(args...);
    }

private:
    struct Handler {
        AdHandlerId id;
        std::function<void(const Args&...)> call;
    };
    bool registered(AdHandlerId id) const {
        return std::any_of(handlers_.begin(), handlers_.end(), [id](const Handler& h) { return h.id == id; });
    }

    std::vector<Handler> handlers_;
    AdHandlerId lastId_ = 0;
};

}  // namespace engine
