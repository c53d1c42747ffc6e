/*
 * Plays one session with seeded random input until the time is up or a check fails. run() reads
 * the script, hands it to a Soak and turns the outcome into a printed line and an exit code. In
 * play(), plan() queues a gesture when the hand is idle, the hand feeds the world, the world
 * steps, and check() judges the state that results. One generator supplies the draws, so the order
 * in which they are made is part of what a seed means. The game's counters are static and outlive
 * a world, so the remembered count is taken afresh with each session.
 */
#include "bots/Monkey.h"

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/Session.h"
#include "bots/Hand.h"
#include "driver/Inspector.h"
#include "minigames/MiniGame1.h"
#include "minigames/MiniGame2.h"
#include "minigames/MiniGame3.h"
#include "platform/Button.h"
#include "platform/Collider2D.h"
#include "platform/SpriteRenderer.h"
#include "restaurant/GamePlay.h"
#include "rules/Progress.h"

namespace bots {

namespace {

using engine::Object;
using engine::Vec2;

constexpr int kPlaces = 4;
constexpr std::size_t kTicketSlots = 5;
constexpr int kPairs = MiniGame1::kCards / 2;
constexpr int kPieces = MiniGame2::kSlots;
const std::string kCoinPicture = "GamePlay/Coin";
const std::string kNoContent = "has no content";

/// What the monkey remembers between frames to judge the next one.
struct Memory {
    std::vector<engine::Ref<Object>> coins;  // coins drawn in the last frame
    int customerDone = 0;
};

bool coinShown(const Object& o) {
    const auto* s = o.getComponent<engine::SpriteRenderer>();
    return s && s->sprite() == kCoinPicture && s->color().a > 0.0f && o.activeInHierarchy();
}

bool loggedNoContent(const engine::Log& log, std::size_t from) {
    for (std::size_t i = from; i < log.lines().size(); ++i)
        if (log.lines()[i].find(kNoContent) != std::string::npos) return true;
    return false;
}

class Soak {
public:
    Soak(const app::Options& options, std::ostream& err) : options_(options), err_(err), random_(options.seed) {}

    /// The first broken invariant, or none after the minutes ran out.
    std::optional<std::string> play(driver::Script script) {
        session_ = std::make_unique<app::Session>(options_, std::move(script), err_);
        memory_ = {{}, GamePlay::CustomerDone};  // the count outlives a world: judge only its rises
        const double end = options_.minutes * 60.0;
        while (played_ < end) {
            // Fetched anew each turn, because restart() destroys the session and a reference kept
            // from the turn before would dangle.
            engine::World& world = session_->world();
            if (hand_.idle()) plan(world);
            hand_.feed(world);
            // Taken after the feed and before the step, so an old message cannot trigger a second
            // return to scene 1.
            const std::size_t logged = world.log().lines().size();
            world.step(options_.dt);
            // Frames, not the scaled clock: a pause must not stretch the soak forever.
            played_ += options_.dt;
            ++frame_;
            // The frame is judged before the scene reload and the restart below, which would
            // replace the state it left.
            if (auto broken = check(world)) return broken;
            if (loggedNoContent(world.log(), logged)) {
                world.loadSceneNow(1);
                ++returns_;
            }
            if (world.system().quitRequested()) restart();
        }
        return std::nullopt;
    }

    std::uint64_t frame() const { return frame_; }
    double played() const { return played_; }
    int restarts() const { return restarts_; }
    int returns() const { return returns_; }
    const std::set<int>& scenes() const { return scenes_; }

private:
    // --- Input ----------------------------------------------------------------------------

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
    // The distribution includes both ends, hence n - 1: pick(4) gives 0 to 3. n must be at least
    // 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    /// Somewhere on screen, or, half the time, on something that takes the pointer, so the
    /// monkey gets past the menus as often as a child would.
    Vec2 somewhere(engine::World& world) {
        // An empty target list falls through to the random point, which also keeps pick() from
        // being called with 0.
        if (pick(2) == 0) {
            std::vector<const Object*> targets;
            // The draw picks an index, so a seed repeats its taps only while the world is visited
            // in the same order.
            world.visit([&](Object& o) {
                if (!o.activeInHierarchy()) return;
                const auto* button = o.getComponent<engine::Button>();
                if ((button && button->enabled() && button->interactable()) ||
                    o.getComponent<engine::Collider2D>())
                    targets.push_back(&o);
            });
            if (!targets.empty())
                return driver::Inspector::centre(
                    *targets[static_cast<std::size_t>(pick(static_cast<int>(targets.size())))]);
        }
        // Braces evaluate left to right, so x is drawn before y; the parentheses of a function
        // call would not promise that order.
        return {uniform(-8.89f, 8.89f), uniform(-5.0f, 5.0f)};
    }

    void plan(engine::World& world) {
        // Of the rolls 0 to 99, 45 tap, 20 drag, 3 press back and 32 wait; a roll of 65 is the
        // first that presses back.
        const int roll = pick(100);
        // One draw a statement: the order of the draws is the seed's, not the compiler's.
        if (roll < 45) {
            const Vec2 at = somewhere(world);
            const int held = pick(4);
            hand_.tap(at, held);
        } else if (roll < 65) {
            const Vec2 from = somewhere(world);
            const Vec2 to = somewhere(world);
            const int moves = 2 + pick(12);
            hand_.drag(from, to, moves);
        } else if (roll < 68) {
            hand_.pressBack();
        } else {
            hand_.wait(1 + pick(40));
        }
    }

    /// The game again from its first scene, with the store it had and the privacy notice confirmed.
    void restart() {
        // Copied out before the session goes, since the store is reached through the world about
        // to be destroyed.
        app::Session::PrefValues carried = session_->world().prefs().values();
        carried[keys::privacy] = 1;
        app::Options fresh = options_;
        // Left set, these would send the new session to the scene, level or script the run was
        // started with instead of the first scene.
        fresh.scene.reset();
        fresh.level.reset();
        fresh.script.reset();
        // Destroyed first: assigning over it would build the new session while the old one still
        // lived.
        session_.reset();
        session_ = std::make_unique<app::Session>(fresh, driver::Script{}, err_, carried);
        hand_.clear();
        // Read after the new session is built, so whatever its start did to the counter is already
        // in the baseline.
        memory_ = {{}, GamePlay::CustomerDone};
        ++restarts_;
    }

    // --- Invariants -----------------------------------------------------------------------

    std::optional<std::string> check(engine::World& world) {
        scenes_.insert(world.sceneIndex());
        for (const auto& [name, count] : {std::pair{"ButtonCounter", GamePlay::ButtonCounter},
                                          {"CollectedCoinsCount", GamePlay::CollectedCoinsCount},
                                          {"CustomerDone", GamePlay::CustomerDone},
                                          {"CustomerMiss", GamePlay::CustomerMiss}})
            if (count < 0) return std::string("GamePlay.") + name + " is " + std::to_string(count);
        if (GamePlay::ButtonCounter > static_cast<int>(kTicketSlots))
            return "GamePlay.ButtonCounter is " + std::to_string(GamePlay::ButtonCounter);
        if (auto broken = checkCounter(world)) return broken;
        if (auto broken = checkCoins(world)) return broken;
        if (const auto* memory = world.findComponent<MiniGame1>();
            memory && memory->CountCorrectGesses > kPairs)
            return "pairs found " + std::to_string(memory->CountCorrectGesses);
        if (const Object* pieces = world.find("Objs"); pieces && pieces->childCount() > kPieces)
            return "pieces placed " + std::to_string(pieces->childCount());
        // Rounded to tenths, so float drift just under zero passes: -0.04 rounds to zero, while
        // -0.06 becomes -1 and breaks the rule.
        if (std::round(MiniGame3::fil * 10.0f) < 0.0f)
            return "MiniGame3.fil is " + std::to_string(MiniGame3::fil);
        return std::nullopt;
    }

    std::optional<std::string> checkCounter(engine::World& world) const {
        const auto* gamePlay = world.findComponent<GamePlay>();
        if (!gamePlay) return std::nullopt;
        if (gamePlay->OrderItemList.size() > kTicketSlots)
            return "GamePlay.OrderItemList holds " + std::to_string(gamePlay->OrderItemList.size());
        // An empty entry counts as broken only while timerS is set; with the clock stopped the
        // list is not looked at.
        if (gamePlay->timerS)
            for (const auto& customer : gamePlay->CustomersList)
                if (!customer)
                    return std::string("a destroyed customer in CustomersList while the clock runs");
        int seated = 0;
        for (int i = 1; i <= kPlaces; ++i) {
            const Object* place = world.find("P" + std::to_string(i));
            if (!place) continue;
            if (place->childCount() > 1)
                return "P" + std::to_string(i) + " holds " + std::to_string(place->childCount()) +
                       " customers";
            seated += place->childCount();
        }
        if (seated > kPlaces) return std::to_string(seated) + " customers seated";
        return std::nullopt;
    }

    /// A served customer is counted as its coin goes: never more customers than coins that went.
    std::optional<std::string> checkCoins(engine::World& world) {
        int gone = 0;
        for (const auto& coin : memory_.coins)
            if (!coin || !coinShown(*coin)) ++gone;
        // With two coins remembered and one gone, a count going from 3 to 4 passes and one going
        // from 3 to 5 fails. Coins may go without a rise, and a counter set back to 0 gives a
        // negative rise, which passes.
        const int rise = GamePlay::CustomerDone - memory_.customerDone;
        // Rebuilt after the comparison: the coins of this frame are the ones the next frame is
        // judged by.
        memory_.coins.clear();
        world.visit([&](Object& o) {
            if (coinShown(o)) memory_.coins.emplace_back(o);
        });
        memory_.customerDone = GamePlay::CustomerDone;
        if (rise > gone)
            return "GamePlay.CustomerDone rose by " + std::to_string(rise) + " while " +
                   std::to_string(gone) + " coins went";
        return std::nullopt;
    }

    const app::Options& options_;
    std::ostream& err_;
    // Seeded once and kept through restarts, so a restarted game gets new input rather than the
    // same sequence again.
    std::mt19937_64 random_;
    std::unique_ptr<app::Session> session_;
    Hand hand_;
    Memory memory_;
    std::uint64_t frame_ = 0;
    double played_ = 0.0;
    int restarts_ = 0;
    int returns_ = 0;
    std::set<int> scenes_;
};

}  // namespace

int Monkey::run(const app::Options& options, std::ostream& out, std::ostream& err) {
    // Read once: the script may come down a pipe.
    auto script = app::Session::readScript(options, err);
    if (const int* exitCode = std::get_if<int>(&script)) return *exitCode;
    Soak soak(options, err);
    if (const auto broken = soak.play(std::get<driver::Script>(std::move(script)))) {
        out << "monkey: seed " << options.seed << ", frame " << soak.frame() << ": " << *broken << std::endl;
        return 1;
    }
    std::string scenes;
    // The set is sorted and free of duplicates, so scenes 3, 0 and 3 print as 0,3.
    for (int scene : soak.scenes()) scenes += (scenes.empty() ? "" : ",") + std::to_string(scene);
    out << "monkey: seed " << options.seed << ", " << soak.frame() << " frames, " << soak.played() / 60.0
        << " game minutes, scenes " << scenes << ", " << soak.restarts() << " restarts, " << soak.returns()
        << " returns to the level selection: every invariant held" << std::endl;
    return 0;
}

}  // namespace bots
