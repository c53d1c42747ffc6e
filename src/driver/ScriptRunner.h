// ScriptRunner: plays a script against a world, frame by frame.
//
// Commands that read or write (pref, expect, mark, dump) run between frames; the others queue
// input and run frames of a fixed length: wait S runs round(S / dt) frames, frames N runs N,
// press, move, release and key back one each, tap two (down, then up at the same point), drag one
// to press, one a step of its move, and one to release. Pointer commands aim at world points
// through the main camera. The run ends with the script, or as soon as the game asks to quit.
#pragma once

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "driver/Inspector.h"
#include "driver/Script.h"
#include "platform/Math.h"

namespace engine {
class World;
}

namespace driver {

class ScriptRunner {
public:
    ScriptRunner(engine::World& world, Script script, float dt, std::ostream& out);

    /// Writes the pref lines that come before the first command that advances time, so they hold
    /// before the first scene exists. Those lines are then skipped when the script runs.
    void applyLeadingPrefs();

    /// Runs the commands up to the next frame, then that frame. False, without a frame, once the
    /// script has ended or the game has asked to quit.
    bool stepFrame();
    /// Runs every remaining command and frame.
    void run();
    bool finished() const;

    int passed() const { return passed_; }
    int failed() const { return failed_; }
    /// "N passed, M failed".
    std::string summary() const;

private:
    struct FrameInput {
        enum class Kind { None, Down, Move, Up, Back } kind = Kind::None;
        engine::Vec2 screen{};
    };

    void execute(const Command& command);
    /// Queues one frame's input, aimed at a world point.
    void plan(FrameInput::Kind kind, engine::Vec2 world = {});
    void planDrag(const cmd::Drag& drag, int line);
    /// The world point a pointer command aims at, or nothing after counting a failed check.
    std::optional<engine::Vec2> aim(const Spot& spot, std::string_view command, int line);
    void check(const cmd::Expect& expect, int line);
    std::int64_t framesFor(double seconds) const;

    engine::World& world_;
    Script script_;
    float dt_;
    std::ostream& out_;
    Inspector inspector_;

    std::size_t next_ = 0;           ///< the next command to run
    std::size_t leadingEnd_ = 0;     ///< pref lines before this were applied up front
    std::deque<FrameInput> inputs_;  ///< one entry a frame, ahead of idle frames
    std::int64_t idleFrames_ = 0;
    std::map<std::string, Reading> marks_;  ///< by target text
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace driver
