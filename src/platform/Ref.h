// Ref<T>: a reference to an object or component that reads as empty once its target is destroyed.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>

namespace engine {

/// Every object and component owns one of these; destruction flips it to false.
/// A Ref shares the flag, so it outlives the target and answers "dead" instead of dangling.
using LifeToken = std::shared_ptr<bool>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), alive_(target ? target->lifeToken() : nullptr) {}
    Ref(T& target) : Ref(&target) {}

    template <class U>
    Ref(const Ref<U>& other) : target_(other.target_), alive_(other.alive_) {}

    /// The target, or nullptr once it has been destroyed.
    T* get() const { return alive_ && *alive_ ? target_ : nullptr; }
    T* operator->() const {
        T* t = get();
        assert(t && "dereferencing an empty Ref: check it with `if (ref)` first");
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { *this = Ref(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Ref;
    T* target_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

}  // namespace engine
