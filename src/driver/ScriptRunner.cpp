/*
 * Plays a parsed script by turning its commands into world steps. stepFrame executes commands
 * until one leaves frames to run, in inputs_ or idleFrames_, then uses up one of them and steps
 * the world, so a command starts only when the frames of the one before are done. Checks and marks
 * read the world through inspector_ between those steps. applyLeadingPrefs belongs before the
 * first stepFrame; without that call the prefs are written in their turn.
 */
#include "driver/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>

#include "driver/StateDump.h"
#include "platform/Object.h"
#include "platform/World.h"

namespace driver {

namespace {

// Far more frames than any run will take, and still far from the top of a 64-bit count.
constexpr double kMaxFrames = 1e15;

// Joins the lambdas in execute into one visitor for std::visit. A command type without a matching
// lambda does not compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Clang 14 does not deduce an aggregate's template arguments by itself.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Below 1e15 a double holds each integer exactly, and so does the sum of two such values, which
// check relies on for marked+N. The size test also turns infinity away.
bool whole(double n) {
    return std::floor(n) == n && std::fabs(n) < 1e15;
}

}  // namespace

// The world and the stream are kept by reference and must outlive the runner. framesFor divides by
// dt, so it must be above zero.
ScriptRunner::ScriptRunner(engine::World& world, Script script, float dt, std::ostream& out)
    : world_(world), script_(std::move(script)), dt_(dt), out_(out), inspector_(world) {}

void ScriptRunner::applyLeadingPrefs() {
    const auto& commands = script_.commands();
    // Expect, mark and dump lines do not end the stretch. They are passed over here and run later
    // in their turn, after the prefs of the whole stretch are written.
    for (; leadingEnd_ < commands.size() && !commands[leadingEnd_].advancesTime(); ++leadingEnd_)
        if (const auto* pref = std::get_if<cmd::SetPref>(&commands[leadingEnd_].action))
            world_.prefs().setInt(pref->key, pref->value);
}

bool ScriptRunner::finished() const {
    return world_.system().quitRequested() ||
           (next_ >= script_.commands().size() && inputs_.empty() && idleFrames_ == 0);
}

bool ScriptRunner::stepFrame() {
    // An expect or "frames 0" queues nothing, so the loop goes on to the next command. Checks
    // after the last frame therefore run in the call that returns false.
    while (inputs_.empty() && idleFrames_ == 0) {
        if (finished()) return false;
        execute(script_.commands()[next_++]);
    }
    // The loop is not entered while frames are pending, so a quit during a long wait or drag is
    // noticed here.
    if (world_.system().quitRequested()) return false;
    if (inputs_.empty()) {
        --idleFrames_;
    } else {
        // Copied, because pop_front destroys the element that front() refers to.
        const FrameInput input = inputs_.front();
        inputs_.pop_front();
        engine::Input& in = world_.input();
        switch (input.kind) {
            case FrameInput::Kind::None:
                break;
            case FrameInput::Kind::Down:
                in.queuePointerDown(input.screen);
                break;
            case FrameInput::Kind::Move:
                in.queuePointerMove(input.screen);
                break;
            case FrameInput::Kind::Up:
                in.queuePointerUp();
                break;
            case FrameInput::Kind::Back:
                in.queueBackKey();
                break;
        }
    }
    world_.step(dt_);
    return true;
}

void ScriptRunner::run() {
    while (stepFrame()) {
    }
}

std::string ScriptRunner::summary() const {
    return std::to_string(passed_) + " passed, " + std::to_string(failed_) + " failed";
}

std::int64_t ScriptRunner::framesFor(double seconds) const {
    // Clamped before the cast, since a double too large for the integer type would make the cast
    // undefined. With dt 0.02, 0.3 seconds gives 15 frames and 0.005 seconds gives none.
    return static_cast<std::int64_t>(std::clamp(std::round(seconds / dt_), 0.0, kMaxFrames));
}

void ScriptRunner::plan(FrameInput::Kind kind, engine::Vec2 point) {
    // The screen point is fixed when the command runs, not when its frame is played, so a camera
    // that moves meanwhile does not shift it.
    inputs_.push_back({kind, world_.worldToScreen({point.x, point.y, 0.0f})});
}

std::optional<engine::Vec2> ScriptRunner::aim(const Spot& spot, std::string_view command, int line) {
    if (const auto* point = std::get_if<engine::Vec2>(&spot)) return *point;
    const ObjectPath& path = std::get<ObjectPath>(spot);
    // The centre is taken once, so the pointer does not follow an object that moves later. Finding
    // the object adds nothing to passed_.
    if (const engine::Object* o = inspector_.find(path)) return Inspector::centre(*o);
    ++failed_;
    out_ << "FAIL line " << line << ": " << path.text() << " is unresolved, expected an object to " << command
         << '\n';
    return std::nullopt;
}

void ScriptRunner::execute(const Command& command) {
    using Kind = FrameInput::Kind;
    const int line = command.line;
    // A pointer command aimed at nothing still takes its frames, so the rest of the script keeps its timing.
    std::visit(Overloaded{
                   [&](const cmd::Wait& c) { idleFrames_ += framesFor(c.seconds); },
                   [&](const cmd::Frames& c) { idleFrames_ += c.count; },
                   [&](const cmd::Tap& c) {
                       // Aimed once for both frames, so a missing object counts as one failure.
                       const auto at = aim(c.spot, "tap", line);
                       plan(at ? Kind::Down : Kind::None, at.value_or(engine::Vec2{}));
                       plan(at ? Kind::Up : Kind::None);
                   },
                   [&](const cmd::Press& c) {
                       const auto at = aim(c.spot, "press", line);
                       plan(at ? Kind::Down : Kind::None, at.value_or(engine::Vec2{}));
                   },
                   [&](const cmd::Move& c) { plan(Kind::Move, c.to); },
                   [&](const cmd::Release&) { plan(Kind::Up); },
                   [&](const cmd::Drag& c) { planDrag(c, line); },
                   [&](const cmd::BackKey&) { plan(Kind::Back); },
                   [&](const cmd::SetPref& c) {
                       // stepFrame has already moved next_ past this command. With leadingEnd_ at
                       // 2, the first two commands arrive with next_ at 1 and 2 and are skipped;
                       // the third arrives with 3 and is written.
                       if (next_ > leadingEnd_) world_.prefs().setInt(c.key, c.value);
                   },
                   [&](const cmd::Expect& c) { check(c, line); },
                   [&](const cmd::Mark& c) { marks_[c.target.text()] = inspector_.read(c.target); },
                   [&](const cmd::Dump& c) {
                       if (!c.object) return StateDump::writeWorld(out_, world_);
                       if (const engine::Object* o = inspector_.find(*c.object))
                           return StateDump::writeLine(out_, StateDump::object(*o));
                       // A missing object still gets a line in the dump and does not count as a
                       // failure.
                       StateDump::writeLine(out_, {{"path", c.object->text()}, {"exists", false}});
                   },
               },
               command.action);
}

void ScriptRunner::planDrag(const cmd::Drag& drag, int line) {
    using Kind = FrameInput::Kind;
    const auto from = aim(drag.from, "drag", line);
    const engine::Vec2 start = from.value_or(drag.to);
    // At least one step, so a drag of zero seconds still moves to its target and the division
    // below is never by zero.
    const std::int64_t steps = std::max<std::int64_t>(1, framesFor(drag.seconds));
    plan(from ? Kind::Down : Kind::None, start);
    // Starts at 1 because the press already covers the start point. With 4 steps t is 0.25, 0.5,
    // 0.75 and 1, so the last move is at drag.to; with press and release that makes 6 frames.
    for (std::int64_t i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        plan(from ? Kind::Move : Kind::None, start + (drag.to - start) * t);
    }
    plan(from ? Kind::Up : Kind::None);
}

void ScriptRunner::check(const cmd::Expect& expect, int line) {
    const Reading actual = inspector_.read(expect.target);
    Reading expected = expect.value.literal;
    std::string written = expect.value.text;
    if (expect.value.marked) {
        const auto mark = marks_.find(expect.target.text());
        // A mark that read nothing is stored as unresolved, and compare is declared never to pass
        // one.
        expected = mark == marks_.end() ? Reading() : mark->second;
        // Without an offset the marked reading is kept as it is, so text and booleans can be
        // compared too. With one, a mark that is not a number becomes unresolved.
        if (expect.value.offset != 0.0) {
            // Integers stay exact; game floats are rounded as their readings are, so that
            // marked+0.1 of a 0.78 equals a reading of 0.88.
            const std::optional<double> base = expected.asNumber();
            const double offset = expect.value.offset;
            if (!base)
                expected = Reading();
            else if (whole(*base) && whole(offset))
                expected = Reading::integer(std::llround(*base + offset));
            else
                expected = Reading::real(static_cast<float>(*base + offset));
        }
        // Shows the value worked out beside the script's own words: a mark of 12 with marked+3
        // prints as "marked+3 (15)".
        written += " (" + expected.display() + ")";
    }
    if (compare(actual, expect.op, expected)) {
        ++passed_;
        return;
    }
    ++failed_;
    out_ << "FAIL line " << line << ": " << expect.target.text() << " is " << actual.display()
         << ", expected " << opText(expect.op) << ' ' << written << '\n';
}

}  // namespace driver
