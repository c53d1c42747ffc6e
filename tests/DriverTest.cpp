// The headless driver: play scripts run against a small scene of their own through the runner, and
// the real program's exit codes and one-line errors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "app/Options.h"
#include "app/Session.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "frontend/BtnLevel.h"
#include "frontend/SelectionS.h"
#include "platform/BoxCollider2D.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Fields.h"
#include "platform/Image.h"
#include "platform/Prefs.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "rules/LevelTable.h"
#include "rules/Progress.h"
#include "scenes/GameSetup.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// The program's own --scene option refuses 7, so this number does not collide with one of the
// game's scenes.
constexpr int kScene = 7;

/// What the test scene's rules count, read by scripts as "DriverTest.*" fields.
struct Counts {
    // The counters are static because Fields::add takes their addresses once per test, before the
    // scene and its components exist. They outlive each test, so SetUp() has to put back the ones
    // that change.
    static inline int presses = 0;
    static inline int backs = 0;
    static inline int frames = 0;
    // Stays -1 when awake() has not run or found no "start" in the store.
    static inline int seenAtAwake = -1;
    // This value, ready and title are only read, so SetUp() does not reset them.
    static inline float speed = 0.78f;
    static inline bool ready = true;
    static inline std::string title = "Salad bar";
    static inline engine::Ref<Object> target;
};

/// The scene's rules: the button adds one to the score, the second back key quits.
struct Tally : engine::Behaviour<Tally> {
    engine::Ref<Object> score;
    // Records what the store held when the scene woke up. That is how the tests tell a pref
    // applied before the scene was loaded from one applied after it.
    void awake() override {
        Counts::seenAtAwake = world().prefs().getInt("start", -1);
        Counts::target = world().find("Apple");
    }
    void add() {
        ++Counts::presses;
        // The score text is the press count itself, so scripts can check a click both on the
        // screen and through the field.
        score->getComponent<engine::Text>()->setText(std::to_string(Counts::presses));
    }
    void update() override {
        ++Counts::frames;
        // The count goes up only in a frame with the back key down, because && skips the right
        // side otherwise. The test for exactly 2 makes quit() run once, on the second key.
        if (world().input().backKeyDown() && ++Counts::backs == 2) world().system().quit();
    }
};

/// Follows the pointer while it is held down on it.
struct Follow : engine::Behaviour<Follow> {
    // The object jumps to the pointer itself and keeps no offset from where it was grabbed, so
    // after a drag its position equals the pointer's target.
    void onPointerDrag() override { object().setPosition(world().pointerWorld()); }
};

Object& sprite(World& world, const std::string& name, const std::string& picture, Vec3 at, int order,
               Object* parent = nullptr) {
    Object& o = *world.create(name, parent);
    // The position is relative to the parent; for an object without one it is the world position.
    o.setLocalPosition(at);
    o.addComponent<engine::SpriteRenderer>(picture, order);
    return o;
}

// The order of creation matters: a full dump lists the objects in this order, depth first, and the
// dump test compares the whole list. An object added here has to be added there, and may also
// change the counts that other scripts expect.
void buildScene(World& world) {
    world.create("Main Camera").addComponent<engine::Camera>();

    Object& apple = sprite(world, "Apple", "Test/Apple", {-3, 1, 0}, 3);
    apple.setTag("Fruit");
    auto& appleLook = *apple.getComponent<engine::SpriteRenderer>();
    appleLook.setSize({2, 1});
    // Three different values for red, green and blue, so a script that read the wrong channel
    // would fail.
    appleLook.setColor({1, 0.5f, 0.25f, 1});
    Object& pear = sprite(world, "Pear", "Test/Pear", {3, 1, 0}, 1);
    pear.setTag("Fruit");
    // Hidden but tagged like the apple: "count tag Fruit" has to give 1, which shows that inactive
    // objects are not counted.
    pear.setActive(false);

    Object& score = world.create("Score");
    score.setLocalPosition({0, 3, 0});
    score.addComponent<engine::Text>("0", 0.5f);

    Object& rules = world.create("Rules");
    Tally& tally = rules.addComponent<Tally>();
    // Filled in only after the component has been added, so awake() must not rely on score. It
    // looks for Apple instead, which has been created by then.
    tally.score = score;

    Object& counter = world.create("Counter");
    counter.setLocalPosition({0, -2, 0});
    counter.addComponent<engine::Image>("Test/Button", Vec2{2, 1});
    // The lambda holds tally by reference, so the component has to live as long as the button can
    // be clicked.
    counter.addComponent<engine::Button>().bind(tally, [&tally] { tally.add(); });
    Object& caption = *world.create("CounterLabel", &counter);
    // As large as the button and on top of it, so that a tap on the caption tests whether the
    // press reaches the button below. It is also where "Counter.text" comes from, since Counter
    // has no text of its own.
    caption.addComponent<engine::Text>("Add", 0.4f, Vec2{2, 1});

    // Two children share a name: the active one is found first, the hidden one by its index.
    Object& shelf = world.create("Shelf");
    // Away from the origin, so that local and world positions differ: Cup at -1, 0.5 on a shelf at
    // 5, -3 stands at 4, -2.5 in the world.
    shelf.setLocalPosition({5, -3, 0});
    // Child 0. Shelf/#0 reaches it, while Shelf/Jar skips it for the active Jar, which is child 2.
    world.create("Jar", &shelf)->setActive(false);
    Object& cup = *world.create("Cup", &shelf);
    cup.setLocalPosition({-1, 0.5f, 0});
    cup.setTag("Glass");
    Object& jar = *world.create("Jar", &shelf);
    jar.setLocalPosition({1, 0, 0});
    jar.addComponent<engine::Image>("Test/Jar", Vec2{1, 1}).setFillAmount(0.25f);

    Object& dragon = sprite(world, "Dragon", "Test/Dragon", {-5, -3, 0}, 2);
    // The box is centred on the object, so a press at the object's position hits it and starts the
    // drag.
    dragon.addComponent<engine::BoxCollider2D>(Vec2{1, 1});
    dragon.addComponent<Follow>();
}

// The result of one script. The summary is kept apart because run() does not print it: without
// failures or dumps, lines is empty.
struct Played {
    int passed = 0;
    int failed = 0;
    std::string summary;
    std::vector<std::string> lines;  ///< what the runner printed
};

// Runs scripts against the small scene in this process. Each test gets a new world from its
// fixture, while the counters behind the fields are shared and are cleared in SetUp().
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        Counts::presses = Counts::backs = Counts::frames = 0;
        Counts::seenAtAwake = -1;
        // The reference would otherwise still name an object in the world of the test before.
        Counts::target.reset();
        engine::Fields::add("DriverTest.presses", &Counts::presses);
        engine::Fields::add("DriverTest.backs", &Counts::backs);
        engine::Fields::add("DriverTest.frames", &Counts::frames);
        engine::Fields::add("DriverTest.speed", &Counts::speed);
        engine::Fields::add("DriverTest.ready", &Counts::ready);
        engine::Fields::add("DriverTest.title", &Counts::title);
        engine::Fields::add("DriverTest.target", &Counts::target);
        // This only makes the scene known under its number. It is built when play() loads it,
        // after the leading prefs.
        world.registerScene(kScene, buildScene);
    }

    /// Runs a script as the driver does: leading prefs, the scene, then every command and frame.
    Played play(const std::string& text) {
        auto parsed = driver::Script::parse(text);
        if (const auto* error = std::get_if<driver::ScriptError>(&parsed)) {
            // ADD_FAILURE marks the test as failed without leaving the function, because an ASSERT
            // cannot be used in a function that returns a value. The empty result then fails the
            // checks on the counts too.
            ADD_FAILURE() << error->message();
            return {};
        }
        std::ostringstream out;
        // A step of 1/60 s makes frame counts easy to derive from script times: 0.5 s is 30
        // frames.
        driver::ScriptRunner runner(world, std::get<driver::Script>(std::move(parsed)), 1.0f / 60.0f, out);
        // Has to come before the scene is loaded, because awake() reads "start" from the store.
        runner.applyLeadingPrefs();
        world.loadSceneNow(kScene);
        runner.run();
        EXPECT_TRUE(runner.finished());
        Played played{runner.passed(), runner.failed(), runner.summary(), {}};
        std::istringstream lines(out.str());
        // The text ends in a line break, and getline makes no empty last entry from that, so lines
        // holds just what was printed.
        for (std::string line; std::getline(lines, line);) played.lines.push_back(line);
        return played;
    }

    World world{1};
};

TEST_F(DriverTest, EveryKindOfTargetReadsTheSceneAsItStands) {
    // Checks read without running the game on, so the values are the ones buildScene() gave. A
    // path is followed by child name or, after #, by child index from 0. An object without a
    // parent reads as an empty text, and a key that is not in the store as "absent".
    const Played run = play(R"(pref start 4
expect Apple.exists == true
expect Nobody.exists == false
expect Apple.active == true
expect Pear.active == false
expect Apple.tag == Fruit
expect Apple.name == Apple
expect Apple.x == -3
expect Apple.y == 1
expect Apple.z == 0
expect Shelf/Cup.x == 4
expect Shelf/Cup.y == -2.5
expect Shelf/Cup.lx == -1
expect Shelf/Cup.ly == 0.5
expect Shelf/Cup.lz == 0
expect Apple.r == 1
expect Apple.g == 0.5
expect Apple.b ~= 0.25
expect Apple.a == 1
expect Score.text == 0
expect Counter.text == Add
expect Apple.sprite == Test/Apple
expect Counter.sprite == "Test/Button"
expect Apple.w == 2
expect Apple.h == 1
expect Counter.w == 2
expect Shelf/Jar.fill == 0.25
expect Counter.interactable == true
expect Counter.enabled == true
expect Apple.sort == 3
expect Shelf.children == 3
expect Shelf/#1.parent == Shelf
expect Apple.parent == ""
expect Shelf/Jar.active == true
expect Shelf/#0.active == false
expect "Main Camera".exists == true
expect field DriverTest.speed == 0.78
expect field DriverTest.ready == true
expect field DriverTest.title == "Salad bar"
expect field DriverTest.target == Apple
expect pref start == 4
expect pref missing == absent
expect scene == 7
expect count tag Fruit == 1
expect count name Jar == 1
expect count sprite Test/Apple == 1
expect log "scene 7 loaded" == 1
)");
    // With no dump in the script, any printed line is a failed check, so it is passed on to show
    // which one.
    for (const std::string& line : run.lines) ADD_FAILURE() << line;
    // Only the expect lines count. The leading pref does not, although it is a line of the script.
    EXPECT_EQ(run.passed, 46);
    EXPECT_EQ(run.failed, 0);
    EXPECT_EQ(run.summary, "46 passed, 0 failed");
    // The leading pref was in the store before the scene woke up.
    EXPECT_EQ(Counts::seenAtAwake, 4);
}

TEST_F(DriverTest, TapsAndDragsReachTheSceneAndMarksRememberWhatWasRead) {
    const Played run = play(R"(mark Score.text
mark field DriverTest.frames
tap Counter
expect Score.text == marked+1
expect field DriverTest.frames == marked+2
# The caption takes no pointer input: a tap on it reaches its button.
tap Counter/CounterLabel
expect Score.text == marked+2
expect field DriverTest.presses == 2
drag Dragon 3 -2 0.5
expect Dragon.x ~= 3
expect Dragon.y ~= -2
expect field DriverTest.frames == marked+36
press Dragon
move 0 0
release
expect Dragon.x ~= 0
expect Dragon.y ~= 0
tap 0 -2
expect field DriverTest.presses == 3
wait 0.5
frames 3
expect field DriverTest.frames == marked+74
)");
    for (const std::string& line : run.lines) ADD_FAILURE() << line;
    EXPECT_EQ(run.passed, 11);
    EXPECT_EQ(run.failed, 0);
}

TEST_F(DriverTest, FailedChecksSayWhatWasReadAndTheScriptGoesOn) {
    const Played run = play(R"(mark Score.text
expect Nobody.x == 1
expect Apple.fill == 1
expect Apple.tag != Fruit
expect Apple.x ~= -2.9
expect Apple.tag > Fruit
expect field DriverTest.nothing == 1
tap Nobody
tap Counter
expect Score.text == marked
expect Apple.parent == Shelf
expect pref missing == 0
expect Score.text == 1
)");
    // Each message gives the value read and the condition as it was written. A mark is followed by
    // its value in brackets, an empty text appears as two quotes, and a missing pref is "absent",
    // which does not equal 0.
    const std::vector<std::string> expected{
        "FAIL line 2: Nobody.x is unresolved, expected == 1",
        "FAIL line 3: Apple.fill is unresolved, expected == 1",
        "FAIL line 4: Apple.tag is Fruit, expected != Fruit",
        "FAIL line 5: Apple.x is -3, expected ~= -2.9",
        "FAIL line 6: Apple.tag is Fruit, expected > Fruit",
        "FAIL line 7: field DriverTest.nothing is unresolved, expected == 1",
        "FAIL line 8: Nobody is unresolved, expected an object to tap",
        "FAIL line 10: Score.text is 1, expected == marked (0)",
        "FAIL line 11: Apple.parent is \"\", expected == Shelf",
        "FAIL line 12: pref missing is absent, expected == 0",
    };
    EXPECT_EQ(run.lines, expected);
    // Only the last check holds. That it was reached shows that none of the ten failures stopped
    // the script.
    EXPECT_EQ(run.passed, 1);
    EXPECT_EQ(run.failed, 10);
    EXPECT_EQ(run.summary, "1 passed, 10 failed");
}

TEST_F(DriverTest, PrefsAfterTheFirstFrameWaitTheirTurn) {
    // "start" stands before any other command and is applied before the load. "late" comes after a
    // check, so it is not in the store until the script gets to that line.
    const Played run = play(R"(pref start 2
expect pref late == absent
wait 0
pref late 1
expect pref late == 1
expect pref start == 2
)");
    for (const std::string& line : run.lines) ADD_FAILURE() << line;
    EXPECT_EQ(run.passed, 3);
    EXPECT_EQ(Counts::seenAtAwake, 2);
}

TEST_F(DriverTest, AQuitEndsTheRunAsTheScriptsEndWould) {
    // The first key is only counted, the second one quits. The check for 99 would fail if it were
    // reached, so zero failures prove that nothing after the quit was evaluated.
    const Played run = play(R"(key back
expect field DriverTest.backs == 1
key back
expect field DriverTest.backs == 99
wait 10
)");
    EXPECT_EQ(run.passed, 1);
    EXPECT_EQ(run.failed, 0);
    EXPECT_EQ(world.log().count("quit"), 1);
    // Only the frames of the two keys ran: not the ten seconds after the quit.
    EXPECT_EQ(Counts::frames, 2);
}

TEST_F(DriverTest, DumpsPrintOneJsonLineAnObjectThenTheFieldsAndTheStore) {
    // The output comes in a fixed order: the apple, the object that is not there, a line for each
    // object in the scene, then the fields and the store last. The indexes below rely on it.
    const Played run = play("pref start 4\ndump Apple\ndump Shelf/Nothing\ndump\n");
    // Stops here when there are too few lines, because the reads by index below would run past the
    // end.
    ASSERT_GE(run.lines.size(), 4u);
    const auto apple = nlohmann::json::parse(run.lines[0]);
    EXPECT_EQ(apple["path"], "Apple");
    EXPECT_EQ(apple["sprite"], "Test/Apple");
    EXPECT_EQ(apple["sort"], 3);
    EXPECT_EQ(apple["w"], 2.0);
    EXPECT_EQ(apple["g"], 0.5);
    EXPECT_EQ(apple["active"], true);
    // A property the object does not have is written as null and not left out: the apple has no
    // image that could be filled.
    EXPECT_TRUE(apple["fill"].is_null());
    EXPECT_EQ(apple["components"], nlohmann::json::array({"SpriteRenderer"}));
    EXPECT_EQ(nlohmann::json::parse(run.lines[1]),
              nlohmann::json({{"path", "Shelf/Nothing"}, {"exists", false}}));

    // The whole scene in depth-first order, a line each, then the fields and the store.
    std::vector<std::string> paths;
    // Starts after the two single dumps and stops before the last two lines. Writing i + 2 on the
    // left avoids a subtraction from the unsigned size.
    for (std::size_t i = 2; i + 2 < run.lines.size(); ++i)
        paths.push_back(nlohmann::json::parse(run.lines[i])["path"].get<std::string>());
    // Hidden objects are listed too, as Pear shows. Shelf/Jar appears twice because both children
    // have the same path, so a path does not identify an object here.
    const std::vector<std::string> expected{
        "Main Camera",          "Apple", "Pear",      "Score",     "Rules",     "Counter",
        "Counter/CounterLabel", "Shelf", "Shelf/Jar", "Shelf/Cup", "Shelf/Jar", "Dragon"};
    EXPECT_EQ(paths, expected);
    const auto fields = nlohmann::json::parse(run.lines[run.lines.size() - 2]);
    EXPECT_EQ(fields["fields"]["DriverTest.title"], "Salad bar");
    // A reference to an object is written as that object's path.
    EXPECT_EQ(fields["fields"]["DriverTest.target"], "Apple");
    const auto prefs = nlohmann::json::parse(run.lines.back());
    EXPECT_EQ(prefs, nlohmann::json({{"prefs", {{"start", 4}}}}));
}

// --- Options and start-up -------------------------------------------------------------------

std::variant<app::Options, int> parse(std::vector<const char*> args, std::string* err = nullptr) {
    // The first argument is the program's own name, as main() would receive it, so tests pass only
    // the options. The vector is taken by value, and the caller's list stays as it was.
    args.insert(args.begin(), "saladbar");
    std::ostringstream out, errors;
    auto result = app::parseOptions(static_cast<int>(args.size()), args.data(), out, errors);
    // Most callers do not want the error text; it is handed over only when a place for it is
    // given.
    if (err) *err = errors.str();
    return result;
}

TEST(DriverOptionsTest, OptionsReachTheirFieldsAndAdvertsDefaultByRuntime) {
    const auto headless =
        parse({"--headless", "--seed", "42", "--dt", "0.02", "--level", "3", "--dump", "--offline"});
    ASSERT_TRUE(std::holds_alternative<app::Options>(headless));
    const auto& h = std::get<app::Options>(headless);
    EXPECT_EQ(h.runtime, app::Options::Runtime::Headless);
    EXPECT_EQ(h.seed, 42u);
    EXPECT_FLOAT_EQ(h.dt, 0.02f);
    EXPECT_EQ(h.level, 3);
    EXPECT_FALSE(h.scene);
    EXPECT_TRUE(h.dump);
    EXPECT_TRUE(h.offline);
    // Without --ads the outcome depends on the runtime: Never for a headless run, Fail for the
    // window. An explicit --ads, as in the last case below, takes the place of that default.
    EXPECT_EQ(h.adsOutcome(), engine::AdsSdk::Outcome::Never);

    const auto window = parse({});
    ASSERT_TRUE(std::holds_alternative<app::Options>(window));
    const auto& w = std::get<app::Options>(window);
    EXPECT_EQ(w.runtime, app::Options::Runtime::Window);
    EXPECT_EQ(w.seed, 1u);
    EXPECT_FLOAT_EQ(w.dt, 1.0f / 60.0f);
    EXPECT_EQ(w.adsOutcome(), engine::AdsSdk::Outcome::Fail);  // no make-believe adverts for players

    const auto failing = parse({"--headless", "--ads", "fail"});
    ASSERT_TRUE(std::holds_alternative<app::Options>(failing));
    EXPECT_EQ(std::get<app::Options>(failing).adsOutcome(), engine::AdsSdk::Outcome::Fail);
}

TEST(DriverOptionsTest, StartUpAppliesTheStoreTheDeviceAndTheLeadingPrefsBeforeTheFirstScene) {
    const auto parsed = parse({"--headless", "--offline", "--ads", "fail"});
    ASSERT_TRUE(std::holds_alternative<app::Options>(parsed));
    app::Options options = std::get<app::Options>(parsed);
    options.scene = 99;  // no such scene, which the command line refuses: the world stays empty
    // The first line is a leading pref, the last one is not, as a check and a wait come before it.
    // The scene number stays -1 because nothing was loaded.
    auto script = driver::Script::parse("pref coins 3\nexpect scene == -1\nwait 1\npref late 1\n");
    ASSERT_TRUE(std::holds_alternative<driver::Script>(script));
    std::ostringstream out;
    // The constructor already applies the options and the leading prefs and asks for the scene.
    // The checks up to run() look at that state, before any script command has been carried out.
    app::Session session(options, std::get<driver::Script>(std::move(script)), out);
    World& world = session.world();
    EXPECT_FALSE(world.system().internetReachable());
    EXPECT_EQ(world.ads().outcome(), engine::AdsSdk::Outcome::Fail);
    EXPECT_EQ(world.prefs().getInt("coins"), 3);
    // Still absent although the script is known: a pref further down must not be applied early.
    EXPECT_FALSE(world.prefs().hasKey("late"));
    EXPECT_EQ(world.log().count("scene 99 has no content"), 1);
    session.script().run();
    EXPECT_EQ(world.prefs().getInt("late"), 1);
    EXPECT_EQ(session.script().summary(), "1 passed, 0 failed");
}

TEST(DriverOptionsTest, AWindowOrPageShowsNoAdvertUnlessAskedFor) {
    // A first-time child chooses level 1: the interstitial asked for on the way would cover the
    // screen a few seconds later. The page reads its options as the window does.
    const struct {
        std::vector<const char*> args;
        bool shown;
    } cases[] = {
        {{}, false},
        {{"--ads", "fail"}, false},
        {{"--ads", "succeed"}, true},
    };
    for (const auto& c : cases) {
        // Starts at scene 1, where the script can tap Level1 after 2 s. The 8 s after the tap
        // leave time for an advert to come up.
        std::vector<const char*> args{"--scene", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto parsed = parse(args);
        ASSERT_TRUE(std::holds_alternative<app::Options>(parsed));
        auto script = driver::Script::parse("wait 2\ntap Level1\nwait 8\n");
        ASSERT_TRUE(std::holds_alternative<driver::Script>(script));
        std::ostringstream out;
        app::Session session(std::get<app::Options>(parsed), std::get<driver::Script>(std::move(script)), out);
        session.script().run();
        World& world = session.world();
        const std::string with = c.args.empty() ? "the default" : c.args[1];
        // A request is expected in all cases, also where no advert may show. Without this check, a
        // game that never asked would pass the other ones.
        EXPECT_FALSE(world.ads().requests().empty()) << with << ": the game still asks for adverts";
        EXPECT_EQ(world.ads().interstitialShowing(), c.shown) << with;
        // The card is expected to exist even while it is hidden, so the check is on whether it is
        // active, not on whether it is found.
        const engine::Object* card = world.findAny("AdInterstitial");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->activeInHierarchy(), c.shown) << with;
        const engine::Object* banner = world.findAny("AdBanner");
        ASSERT_NE(banner, nullptr);
        // Only the cases without adverts say something about the banner. With "succeed" the
        // condition holds whether it shows or not.
        EXPECT_FALSE(!c.shown && banner->activeInHierarchy()) << with << ": a banner shows";
    }
}

TEST(DriverOptionsTest, TheScenesOptionsAcceptAreTheScenesTheGameHas) {
    World world;
    game::prepare(world);
    // Ties the range that the options accept to the scenes that are registered: 0 up to
    // sceneCount() - 1 have to exist, and sceneCount() itself must not.
    for (int scene = 0; scene < game::sceneCount(); ++scene) EXPECT_TRUE(world.hasScene(scene)) << scene;
    EXPECT_FALSE(world.hasScene(game::sceneCount()));
    EXPECT_TRUE(std::holds_alternative<app::Options>(parse({"--headless", "--scene", "0"})));
    // Kept in a variable so that the characters behind c_str() are still there while parse() reads
    // them.
    const std::string last = std::to_string(game::sceneCount() - 1);
    EXPECT_TRUE(std::holds_alternative<app::Options>(parse({"--headless", "--scene", last.c_str()})));
    // The smallest and the largest step are themselves allowed. The values just outside, 0.0009
    // and 0.26, are among the refused ones in the program test.
    EXPECT_TRUE(std::holds_alternative<app::Options>(parse({"--headless", "--dt", "0.001"})));
    EXPECT_TRUE(std::holds_alternative<app::Options>(parse({"--headless", "--dt", "0.25"})));
}

TEST(DriverOptionsTest, OptionsEveryRuntimeSharesAndTheWindowsOwnStayValid) {
    using Runtime = app::Options::Runtime;
    // Appended to every case below, so each runtime has to accept the whole set along with its own
    // options.
    const std::vector<const char*> shared{"--level", "2",     "--scene", "1",        "--seed",
                                          "3",       "--ads", "fail",    "--offline"};
    const struct {
        std::vector<const char*> args;
        Runtime runtime;
    } cases[] = {
        {{"--dump", "--prefs", "p.txt", "--record", "r.play", "--fullscreen", "--size", "640x480"},
         Runtime::Window},
        {{"--headless", "--dump", "--script", "/dev/null", "--dt", "0.05"}, Runtime::Headless},
        {{"--screenshot", "x.png", "--script", "/dev/null", "--size", "640X480", "--at", "2"},
         Runtime::Screenshot},
        {{"--bot", "--pace", "1", "--reaction", "0.5", "--levels", "1-2", "--runs", "2"}, Runtime::Bot},
        {{"--monkey", "--minutes", "0.5"}, Runtime::Monkey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<const char*> args = c.args;
        args.insert(args.end(), shared.begin(), shared.end());
        std::string err;
        const auto parsed = parse(args, &err);
        ASSERT_TRUE(std::holds_alternative<app::Options>(parsed)) << err;
        const auto& options = std::get<app::Options>(parsed);
        EXPECT_EQ(options.runtime, c.runtime);
        EXPECT_EQ(options.level, 2);
        EXPECT_EQ(options.scene, 1);
        EXPECT_EQ(options.seed, 3u);
        EXPECT_TRUE(options.offline);
    }
    // std::get throws if the options were refused, which ends this test as a failure.
    const auto window = std::get<app::Options>(parse({"--size", "640x480"}));
    EXPECT_EQ(std::pair(window.width, window.height), std::pair(640, 480));
    const auto bot = std::get<app::Options>(parse({"--bot", "--levels", "3-7"}));
    EXPECT_EQ(bot.levels, std::pair(3, 7));
}

TEST(DriverOptionsTest, ALevelIsChosenAndRoutedAsTheLevelSelectionWould) {
    const auto parsed = parse({"--headless", "--level", "4"});
    ASSERT_TRUE(std::holds_alternative<app::Options>(parsed));
    std::ostringstream out;
    // The empty script has nothing to run; the constructor alone has to choose the level and open
    // its scene.
    app::Session session(std::get<app::Options>(parsed), driver::Script{}, out);
    // The expected values come from the level table, so changed limits in the table do not break
    // this test.
    const auto row = LevelTable::row(4);
    ASSERT_TRUE(row);
    EXPECT_EQ(SelectionS::MyBtnNumber, 4);
    EXPECT_EQ(session.world().prefs().getInt(keys::activeLevel), 4);
    EXPECT_FLOAT_EQ(SelectionS::TimeNumber, row->timeLimit);
    EXPECT_EQ(BtnLevel::TotleCustomer, row->customerCeiling);
    // No scene change is left waiting, so the level's routing is finished when the session has
    // been built.
    EXPECT_FALSE(session.world().pendingScene());
}

// --- The program itself ---------------------------------------------------------------------

struct Exit {
    // Stays or becomes -1 when there is no regular exit code, for example after a run that was
    // ended by a signal.
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the built program as a process of its own and keeps its output, scripts and stores in a
// folder that belongs to the one test.
class DriverProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time apart. Whatever
        // an earlier process with the same id left behind is removed first.
        dir = std::filesystem::temp_directory_path() /
              ("saladbar-driver-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string file(const std::string& name, const std::string& text) const {
        // The stream is a temporary object, so the text is written and the file closed at the end
        // of this statement, before the path is handed to the program.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }

    static std::string slurp(const std::filesystem::path& path) {
        // A file that cannot be opened gives an empty text, not an error.
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    /// Runs the program; one that has not ended after ten seconds is stopped and exits 124 (it hung).
    Exit run(const std::string& args) const {
        // The arguments go to the shell as they are, so callers put quotes around paths
        // themselves. The two output streams go to separate files, because the tests check that
        // errors do not appear in the normal output.
        const std::string command = std::string("timeout 10 '") + SALADBAR_BINARY + "' " + args + " >'" +
                                    (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        const int status = std::system(command.c_str());
        // system() returns a wait status, not the exit code itself, so the code has to be taken
        // out of it.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "out"), slurp(dir / "err")};
    }

    /// The headless driver on a world that opens a scene which does not exist, so it stays empty.
    static Exit driveEmptyWorld(app::Options options) {
        options.runtime = app::Options::Runtime::Headless;
        // Set directly on the options, since the command line would refuse a scene 99 before the
        // driver starts.
        options.scene = 99;
        std::ostringstream out, err;
        const int code = app::HeadlessDriver::run(options, out, err);
        return {code, out.str(), err.str()};
    }

    std::filesystem::path dir;
};

TEST_F(DriverProgramTest, AnUnknownOrMalformedOptionIsNamedOnOneLine) {
    struct Case {
        const char* args;
        const char* named;
    };
    // Each row pairs a command line with the word that the error has to contain, so the user
    // learns which of several options was wrong.
    const Case cases[] = {
        {"--headless --bogus", "--bogus"},
        {"--headless stray", "stray"},
        {"--headless --seed -1", "--seed"},
        {"--headless --seed", "--seed"},
        {"--headless --dt 0", "--dt"},
        {"--headless --dt nan", "--dt"},
        {"--headless --level 21", "--level"},
        {"--headless --ads sometimes", "--ads"},
        {"--headless --script /nonexistent/s.play", "--script"},
        // Values that pass as numbers but would hang the game or run it for ever.
        {"--headless --dt 1e38", "--dt"},
        {"--headless --dt 100000", "--dt"},
        {"--headless --dt 1e-30", "--dt"},
        {"--headless --dt 0.0009", "--dt"},
        {"--headless --dt 0.26", "--dt"},
        {"--monkey --dt 1e-30 --minutes 0.001", "--dt"},
        // Scenes that do not exist, in every runtime.
        {"--headless --scene -1", "--scene"},
        {"--headless --scene 7", "--scene"},
        {"--headless --scene 99", "--scene"},
        {"--bot --scene 99", "--scene"},
        {"--monkey --scene 7", "--scene"},
        {"--screenshot x.png --scene 7", "--scene"},
        {"--scene 99", "--scene"},
        {"--bot --scene 3 --reaction 1e30", "--reaction"},
        {"--screenshot x.png --at 1e30", "--at"},
        {"--monkey --minutes 1e40", "--minutes"},
        // Whole values only.
        {"--bot --levels 1-2junk", "--levels"},
        {"--screenshot x.png --size 100x100junk", "--size"},
        {"--headless --level 3junk", "--level"},
        {"--headless --scene 1x", "--scene"},
        {"--bot --runs 3junk", "--runs"},
        {"--headless --dt 0.02s", "--dt"},
        // Options the chosen runtime would ignore.
        {"--headless --record r.play", "--record"},
        {"--screenshot x.png --record r.play", "--record"},
        {"--bot --fullscreen", "--fullscreen"},
        {"--headless --size 640x480", "--size"},
        {"--monkey --size 640x480", "--size"},
        {"--headless --pace 1", "--pace"},
        {"--pace 1", "--pace"},
        {"--monkey --reaction 1", "--reaction"},
        {"--headless --levels 1-2", "--levels"},
        {"--monkey --runs 2", "--runs"},
        {"--headless --minutes 1", "--minutes"},
        {"--bot --minutes 1", "--minutes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Exit exit = run(c.args);
        EXPECT_EQ(exit.code, 2);
        EXPECT_EQ(exit.out, "");
        // Needed for the next check: with an empty text, find() gives npos and size() - 1 wraps
        // round to the same value, so the two would compare equal.
        ASSERT_FALSE(exit.err.empty());
        // The first line break has to be the last character, which means exactly one complete
        // line.
        EXPECT_EQ(exit.err.find('\n'), exit.err.size() - 1) << exit.err;
        EXPECT_NE(exit.err.find(c.named), std::string::npos) << exit.err;
    }
}

TEST_F(DriverProgramTest, ScriptValuesBeyondTheirBoundsAreRefusedBeforeTheFirstFrame) {
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"drag Play 0 0 1e9", "at most 60 seconds"},     {"drag Play 0 0 61", "at most 60 seconds"},
        {"wait 1e300", "at most 86400 seconds"},         {"wait 86401", "at most 86400 seconds"},
        {"frames 1000000000000000", "at most 10000000"}, {"frames 10000001", "at most 10000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string store = (dir / "prefs.txt").string();
        const std::string script = file("bounds.play", std::string("pref coins 5\nwait 1\n") + c.line + "\n");
        const Exit exit = run("--headless --prefs '" + store + "' --script '" + script + "'");
        EXPECT_EQ(exit.code, 2);
        EXPECT_EQ(exit.out, "");
        // rfind() with position 0 looks only at the start, so the message has to begin with the
        // line number.
        EXPECT_EQ(exit.err.rfind("line 3: ", 0), 0u) << exit.err;
        EXPECT_NE(exit.err.find(c.reason), std::string::npos) << exit.err;
        EXPECT_EQ(exit.err.find('\n'), exit.err.size() - 1) << exit.err;
        // No store file means that not even the leading pref was applied. The path is the same for
        // each case, so it must still be free when the next one starts.
        EXPECT_FALSE(std::filesystem::exists(store));
    }
    // The bounds themselves are allowed.
    const auto parsed = driver::Script::parse("drag Play 0 0 60\nwait 86400\nframes 10000000\n");
    EXPECT_TRUE(std::holds_alternative<driver::Script>(parsed));
}

TEST_F(DriverProgramTest, HelpAndVersionPrintAndSucceed) {
    const Exit help = run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    const Exit version = run("--version");
    EXPECT_EQ(version.code, 0);
    // Compared as a whole, so the version must be the only thing printed.
    EXPECT_EQ(version.out, std::string("saladbar ") + SALADBAR_VERSION + "\n");
}

TEST_F(DriverProgramTest, AMalformedScriptIsRefusedBeforeAnythingRuns) {
    const std::string store = (dir / "prefs.txt").string();
    const std::string script = file("bad.play", "pref coins 5\n# fine so far\nexpect scene = 1\n");
    const Exit exit = run("--headless --prefs '" + store + "' --script '" + script + "'");
    EXPECT_EQ(exit.code, 2);
    EXPECT_EQ(exit.out, "");
    EXPECT_EQ(exit.err.rfind("line 3: ", 0), 0u) << exit.err;
    EXPECT_EQ(exit.err.find('\n'), exit.err.size() - 1) << exit.err;
    EXPECT_FALSE(std::filesystem::exists(store));
}

TEST_F(DriverProgramTest, AScriptRunsToItsSummaryAndTheExitCodeTellsWhetherItPassed) {
    const std::string store = (dir / "prefs.txt").string();
    // The checks cover the empty world and, after a wait, the leading pref. The two prefs are not
    // counted as checks, which leaves 3 passed.
    const std::string good = file("good.play",
                                  "pref coins 5\n"
                                  "expect scene == -1\n"
                                  "expect log \"scene 99 has no content\" == 1\n"
                                  "wait 1\n"
                                  "expect pref coins == 5\n");
    app::Options options;
    options.dump = true;
    options.prefs = store;
    options.script = good;
    const Exit passed = driveEmptyWorld(options);
    EXPECT_EQ(passed.code, 0) << passed.out << passed.err;
    std::vector<std::string> lines;
    std::istringstream out(passed.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    // The dump and the summary take at least three lines, and the lines below are addressed from
    // the end: fields, store, summary.
    ASSERT_GE(lines.size(), 3u) << passed.out;
    EXPECT_EQ(lines.back(), "3 passed, 0 failed");
    EXPECT_EQ(nlohmann::json::parse(lines[lines.size() - 2])["prefs"]["coins"], 5);
    EXPECT_TRUE(nlohmann::json::parse(lines[lines.size() - 3]).contains("fields"));
    // Opens the file again in a second store, which shows that the value was really saved and not
    // only held in the first one's memory.
    EXPECT_EQ(engine::Prefs(store, nullptr).getInt("coins"), 5);

    const std::string bad = file("bad.play", "expect scene == 3\n");
    // Clears the dump and the store path as well, so the output below consists of the failed check
    // and the summary alone.
    options = {};
    options.script = bad;
    const Exit failed = driveEmptyWorld(options);
    // A failed check gives 1, which a calling script can tell from 2, the code for options or
    // scripts that were refused.
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, "FAIL line 1: scene is -1, expected == 3\n0 passed, 1 failed\n");
}

}  // namespace
