// NotificationList: parameterless callbacks that can be added and dropped, called in the order
// they were added.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class NotificationList {
public:
    using Id = std::uint64_t;

    Id subscribe(std::function<void()> call) {
        subscribers_.push_back({next_, std::move(call)});
        return next_++;
    }
    void unsubscribe(Id id) {
        std::erase_if(subscribers_, [id](const Entry& e) { return e.id == id; });
    }
    bool empty() const { return subscribers_.empty(); }

    /// Calls every subscriber; one that drops itself or others while called is safe.
    void notify() const {
        const std::vector<Entry> now = subscribers_;
        for (const Entry& e : now) e.call();
    }

private:
    struct Entry {
        Id id;
        std::function<void()> call;
    };
    std::vector<Entry> subscribers_;
    Id next_ = 1;
};

}  // namespace engine
