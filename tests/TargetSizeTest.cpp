// Every target a child touches, on every screen, measured as a phone of 844x390 CSS px draws it:
// at least 48 px on its shorter side, and at least 8 px from every other target of that screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/Options.h"
#include "app/Session.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/Image.h"
#include "platform/World.h"

namespace {

// Plays the real program headless to one screen per test case, then measures what a finger can
// touch there. A row of the screen table supplies program arguments and an input script; the
// session runs that script to its end, and only then are the targets collected from the world it
// leaves behind. World sizes are scaled to phone pixels first, so the limits below compare
// directly with the results. One target is checked for size, and two for the gap between them.
constexpr engine::Vec2 kPhone{844, 390};
constexpr float kSmallestSide = 48;
constexpr float kLeastRoom = 8;

struct Target {
    // Only used to name the target in a failure message; two targets may share it.
    std::string name;
    float left, bottom, right, top;  ///< in the phone's pixels, y up
};

struct Screen {
    const char* name;
    // Added after the program name and --headless, so a row lists only what is particular to its
    // screen.
    std::vector<const char*> args;
    const char* script;
};

// Ends with a newline so that further commands can be appended as lines of their own.
const char* const kShift = "pref Demo 1\npref rate 1\nwait 0.7\ntap ContinueBtn\nwait 3\n";

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Screen;
// without it a failing case prints the struct as raw bytes.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

std::vector<Screen> screens() {
    const auto shift = [](const char* then) { return std::string(kShift) + then; };
    // Static because the rows keep bare c_str() pointers into these strings, which must still be
    // valid when the tests run. The rows pick scripts by index, so a new one belongs at the end.
    static const std::vector<std::string> scripts{shift(""), shift("tap MenuBtn\nwait 1\n"),
                                                  shift("tap OpenOrderPanel\nwait 1\n"),
                                                  shift("tap PauseBtn\nwait 1\n"), shift("wait 200\n")};
    return {
        {"PrivacyNotice", {"--scene", "0"}, "wait 1\n"},
        {"MainMenu", {"--scene", "0"}, "pref Privacy 1\nwait 5\n"},
        {"ExitPrompt", {"--scene", "0"}, "pref Privacy 1\nwait 5\nkey back\nwait 1\n"},
        {"LevelSelection", {"--scene", "1"}, "pref level 20\nwait 2\n"},
        {"GoalBox", {"--level", "2"}, "pref Demo 1\npref rate 1\nwait 1.5\n"},
        {"Counter", {"--level", "2"}, scripts[0].c_str()},
        {"RecipeBook", {"--level", "2"}, scripts[1].c_str()},
        {"Shop", {"--level", "2"}, scripts[2].c_str()},
        {"PausePanel", {"--level", "2"}, scripts[3].c_str()},
        {"ShiftResult", {"--level", "2"}, scripts[4].c_str()},
        {"Tutorial", {"--level", "1"}, "wait 3\n"},
        {"TutorialBook", {"--level", "1"}, "wait 3\ntap MenuBtn\nwait 1\n"},
        {"TutorialIngredients", {"--level", "1"}, "wait 3\ntap MenuBtn\nwait 1\ntap BackBtn\nwait 1\n"},
        {"MemoryIntro", {"--level", "3"}, "wait 1\n"},
        {"MemoryCards", {"--level", "3"}, "wait 1\ntap ContinuBtn\nwait 1\n"},
        {"MemoryResult", {"--level", "3", "--dt", "0.25"}, "wait 1\ntap ContinuBtn\nwait 104\n"},
        {"DragIntro", {"--level", "5"}, "wait 1\n"},
        {"DragToSlot", {"--level", "5"}, "wait 1\ntap ContinuBtn\nwait 1\n"},
        {"ConveyorIntro", {"--level", "7"}, "wait 1\n"},
        {"Conveyor", {"--level", "7"}, "wait 1\ntap ContinuBtn\nwait 6\n"},
    };
}

/// Whether a press at the button's middle reaches it: nothing drawn over it takes the press first.
bool reachable(engine::World& world, engine::Object& o, const engine::Image& face) {
    // The topmost hit may be a child of the button, such as its label, so the search climbs to the
    // nearest Button. A button nested in another therefore hides the outer one where it covers the
    // middle.
    for (engine::Object* hit = world.uiHit(face.bounds().center()); hit; hit = hit->parent())
        if (hit->getComponent<engine::Button>()) return hit == &o;
    return false;
}

/// The screen's targets as the phone draws them: the buttons a press reaches, and the touch boxes
/// of the things a finger drags.
std::vector<Target> targets(engine::World& world) {
    const engine::Camera* camera = world.mainCamera();
    const engine::Viewport v = camera->viewport(kPhone);
    // Pixels per world unit: the orthographic size is half the view's height. A view 390 px high
    // with size 5 gives 390 / 10 = 39, so 48 px is about 1.23 units.
    const float perUnit = v.h / (2.0f * camera->orthographicSize());
    std::vector<Target> out;
    const auto add = [&](const std::string& name, engine::Vec2 min, engine::Vec2 max) {
        // Camera position is not subtracted: it would shift all targets alike, and only sizes and
        // gaps are compared.
        out.push_back({name, min.x * perUnit, min.y * perUnit, max.x * perUnit, max.y * perUnit});
    };
    world.visit([&](engine::Object& o) {
        if (!o.activeInHierarchy()) return;
        const auto* button = o.getComponent<engine::Button>();
        const auto* face = o.getComponent<engine::Image>();
        if (button && face && button->enabled() && button->interactable() && reachable(world, o, *face))
            add(o.name(), face->bounds().min, face->bounds().max);
        // Each collider counts as a target of its own, so two on one object must also keep their
        // distance.
        for (const auto* c : o.getComponents<engine::Collider2D>()) {
            if (!c->enabled() || c->touchSize().x <= 0) continue;
            // Under a panel the press goes to the panel.
            const engine::Vec2 at = c->touchCentre(), half{c->touchSize().x / 2, c->touchSize().y / 2};
            if (world.uiHit(at)) continue;
            add(o.name(), {at.x - half.x, at.y - half.y}, {at.x + half.x, at.y + half.y});
        }
    });
    return out;
}

float room(const Target& a, const Target& b) {
    // At most one of the two differences is positive; when the spans overlap both are negative or
    // zero and 0 wins. Gaps of 6 across and 8 up give a distance of 10, while overlapping targets
    // give 0 and fail.
    const float dx = std::max({0.0f, b.left - a.right, a.left - b.right});
    const float dy = std::max({0.0f, b.bottom - a.top, a.bottom - b.top});
    return std::hypot(dx, dy);
}

class TargetSizes : public ::testing::TestWithParam<Screen> {};

TEST_P(TargetSizes, EveryTargetIsAFingersSizeWithRoomBetween) {
    const Screen& screen = GetParam();
    std::vector<const char*> argv{"saladbar", "--headless"};
    argv.insert(argv.end(), screen.args.begin(), screen.args.end());
    std::ostringstream out, err;
    auto parsed = app::parseOptions(static_cast<int>(argv.size()), argv.data(), out, err);
    // Must come before std::get below, which throws if the parser returned its other alternative.
    ASSERT_TRUE(std::holds_alternative<app::Options>(parsed)) << err.str();
    auto script = driver::Script::parse(screen.script);
    ASSERT_TRUE(std::holds_alternative<driver::Script>(script));
    app::Session session(std::get<app::Options>(parsed), std::get<driver::Script>(std::move(script)), out);
    session.script().run();

    const std::vector<Target> found = targets(session.world());
    // With no targets the loops below would check nothing and the test would pass.
    ASSERT_FALSE(found.empty()) << "no target on the screen";
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Target& t = found[i];
        // The hundredth of a pixel absorbs float rounding: 47.995 passes, 47.9 fails.
        EXPECT_GE(std::min(t.right - t.left, t.top - t.bottom), kSmallestSide - 0.01f)
            << t.name << " is " << t.right - t.left << " by " << t.top - t.bottom << " px";
        // Starting at i + 1 takes each pair once and never measures a target against itself.
        for (std::size_t j = i + 1; j < found.size(); ++j)
            EXPECT_GE(room(t, found[j]), kLeastRoom - 0.01f)
                << t.name << " and " << found[j].name << " are " << room(t, found[j]) << " px apart";
    }
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, TargetSizes, ::testing::ValuesIn(screens()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
