// The back key where a child expects it: in a shift it closes the open book or shop, else pauses
// where the pause button is at hand, else does nothing; in a mini game and the tutorial it goes
// home as the on-screen home button does.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/Options.h"
#include "app/Session.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"

namespace {

struct Case {
    const char* name;
    const char* level;
    const char* script;  ///< leads to the screen, presses back, then checks what it did
};

const Case kCases[] = {
    {"ShiftPauses", "2",
     "pref Demo 1\npref rate 1\nwait 0.7\ntap ContinueBtn\nwait 2\nkey back\nwait 0.1\n"
     "expect PausePanel.active == true\n"},
    {"PausedShiftStaysPaused", "2",
     "pref Demo 1\npref rate 1\nwait 0.7\ntap ContinueBtn\nwait 2\ntap PauseBtn\nwait 0.1\nkey back\n"
     "wait 0.1\nexpect PausePanel.active == true\nexpect scene == 2\n"},
    {"BookCloses", "2",
     "pref Demo 1\npref rate 1\nwait 0.7\ntap ContinueBtn\nwait 2\ntap MenuBtn\nwait 0.5\nkey back\n"
     "wait 0.1\nexpect Book.active == false\nexpect PausePanel.active == false\n"},
    {"ShopCloses", "2",
     "pref Demo 1\npref rate 1\nwait 0.7\ntap ContinueBtn\nwait 2\ntap OpenOrderPanel\nwait 0.5\nkey back\n"
     "wait 0.1\nexpect OrderPanel.active == false\nexpect PausePanel.active == false\n"},
    {"GoalBoxStays", "2",
     "pref Demo 1\npref rate 1\nwait 1.5\nkey back\nwait 0.1\nexpect TargetBox.active == true\n"
     "expect PausePanel.active == false\n"},
    {"MemoryGoesHome", "3", "wait 1\ntap ContinuBtn\nwait 1\nkey back\nwait 0.5\nexpect scene != 3\n"},
    {"DragGoesHome", "5", "wait 1\nkey back\nwait 0.5\nexpect scene != 4\n"},
    {"ConveyorGoesHome", "7", "wait 1\ntap ContinuBtn\nwait 2\nkey back\nwait 0.5\nexpect scene != 5\n"},
    {"TutorialHomeButton", "1", "wait 3\ntap HomeBtn\nwait 0.5\nexpect scene == 1\n"},
    {"TutorialBackKey", "1", "wait 3\nkey back\nwait 0.5\nexpect scene == 1\n"},
};

class BackKey : public ::testing::TestWithParam<Case> {};

TEST_P(BackKey, DoesWhatTheButtonAtHandDoes) {
    const Case& c = GetParam();
    const char* argv[] = {"saladbar", "--headless", "--level", c.level};
    std::ostringstream out, err;
    auto parsed = app::parseOptions(4, argv, out, err);
    ASSERT_TRUE(std::holds_alternative<app::Options>(parsed)) << err.str();
    auto script = driver::Script::parse(c.script);
    ASSERT_TRUE(std::holds_alternative<driver::Script>(script));
    app::Session session(std::get<app::Options>(parsed), std::get<driver::Script>(std::move(script)), out);
    session.script().run();
    EXPECT_NE(session.script().summary().find(" 0 failed"), std::string::npos)
        << session.script().summary() << "\n" << out.str();
}

INSTANTIATE_TEST_SUITE_P(Screens, BackKey, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
