// Input: the primary pointer (mouse or first touch), the back key and the cursor.
//
// Runtimes queue what happened; the engine takes one pointer transition per frame, so a press
// and a release never land in the same frame and every tap is seen as down, then up.
#pragma once

#include <deque>

#include "platform/Math.h"

namespace engine {

class Input {
public:
    // What the game reads during a frame.
    bool pointerWentDown() const { return wentDown_; }  ///< went down in this frame
    bool pointerWentUp() const { return wentUp_; }      ///< released in this frame
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }  ///< screen pixels, origin top-left
    bool backKeyDown() const { return backDown_; }      ///< pressed in this frame
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

    /// One thing a runtime reports: a press or a move at a point, a release, or the back key (the
    /// last two ignore `position`).
    struct Event {
        enum class Kind { Down, Move, Up, Back } kind;
        Vec2 position{};
    };

    // What runtimes report.
    void queue(const Event& e) { queue_.push_back(e); }
    void queuePointerDown(Vec2 screen);
    void queuePointerMove(Vec2 screen);
    void queuePointerUp();
    void queueBackKey();
    bool idle() const { return queue_.empty(); }

    /// Engine: applies the next queued events at the start of a frame.
    void beginFrame();

private:
    std::deque<Event> queue_;
    Vec2 position_{};
    bool held_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
    bool backDown_ = false;
    bool cursorVisible_ = true;
};

}  // namespace engine
