// Timed sequences: C++20 coroutines that wait in seconds of game time between their steps.
//
//   Sequence GamePlay::BoxShow() { co_await wait(0.5f); TargetBox->setActive(true); }
//   startSequence(BoxShow());
//
// A sequence belongs to the component that started it and never outlives it: stopping the
// component's sequences, or destroying the component, destroys the coroutine frame.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

/// What a suspended sequence is waiting for.
struct WaitRequest {
    float seconds = 0.0f;  ///< game (scaled) seconds; 0 means "the next frame"
};

class Sequence {
public:
    struct promise_type {
        WaitRequest request;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { destroy(); }

    /// Hands the coroutine over to its runner (the owning component).
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// `co_await wait(s)`: resume once s seconds of game time have passed (never in the same frame).
struct WaitAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().request = {seconds}; }
    void await_resume() const noexcept {}
};
inline WaitAwaiter wait(float seconds) { return {seconds}; }

/// `co_await nextFrame()`: resume in the next frame's sequence step.
inline WaitAwaiter nextFrame() { return {0.0f}; }

}  // namespace engine
