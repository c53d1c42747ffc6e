/*
 * Plays restaurant shifts by reading the engine's live objects and queueing pointer input, one
 * frame at a time. Each pass of the play loop first records what is on screen and since when, then
 * either feeds one queued pointer transition or, once the pace allows, decides on a new action,
 * and only then steps the world. Three stores carry the state between frames: first-sighting
 * times, pointer steps still to feed, and button names still to tap. One entry point plays a
 * single shift and yields a JSON line, while the levels mode repeats shifts over seeds and prints
 * medians.
 */
#include "app/Bot.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/Inspector.h"
#include "app/Session.h"
#include "platform/Fields.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "rules/LevelTable.h"

namespace app {

namespace {

using engine::Object;
using engine::Vec2;

constexpr int kRestaurant = 2;
constexpr double kShiftCap = 3600.0;  // game seconds: a shift that has not ended by then never will
constexpr float kLowPatience = 0.3f;  // bar width under which a candy is worth it
// Compared with the coin label before the order panel is opened; with fewer coins showing, the bot
// waits instead.
constexpr int kRestockPrice = 5;
const std::string kDishPicture = "GamePlay/Salad Dishes/";
// Starts with kDishPicture too, so garbage passes the prefix test for dishes and has to be told
// apart by the whole string.
const std::string kGarbagePicture = "GamePlay/Salad Dishes/Garbage";
const std::string kCoinPicture = "GamePlay/Coin";

// Gives 0 both for an unknown name and for a field that is not an int, so a 0 in the result line
// can mean either.
int readField(const std::string& name) {
    const engine::FieldPtr* field = engine::Fields::find(name);
    if (!field) return 0;
    if (const auto* i = std::get_if<int*>(field)) return **i;
    return 0;
}

const engine::SpriteRenderer* spriteOf(const Object* o) {
    return o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
}

/// Drawn: active and not painted clear.
bool shown(const Object* o) {
    if (!o || !o->activeInHierarchy()) return false;
    if (const auto* s = spriteOf(o)) return s->color().a > 0.0f;
    if (const auto* i = o->getComponent<engine::Image>()) return i->color().a > 0.0f;
    // Objects with neither a sprite nor an image, such as a bare parent, count as shown whenever
    // they are active.
    return true;
}

/// A seated customer as the bot sees it.
struct Seat {
    int place = 0;           // 1..4
    const Object* customer;  // still live this frame
    int dish = 0;            // ordered dish, 0 while the bubble shows none
    float patience = 0.0f;   // bar width
    bool served = false;     // a dish sits before it
};

// Object pointers taken from the world are used only within the frame that found them; what must
// outlast a step is kept as a serial, a name, a position or a Ref.
class Player {
public:
    Player(engine::World& world, const Options& options) : world_(world), options_(options) {}

    /// Plays until the result panel opens; its line, or none after the cap.
    std::optional<nlohmann::ordered_json> play() {
        // The cap counts from here, not from the world's zero, so time spent before the call does
        // not shorten the shift. A quit request also ends the loop with no line.
        const double start = world_.time().time;
        while (world_.time().time - start < kShiftCap && !world_.system().quitRequested()) {
            observe();
            if (shown(world_.find("FinalResult"))) return line(world_.time().time - start);
            // Queued steps go before any new decision, so a tap or drag is finished before the
            // next one is planned.
            if (!steps_.empty()) {
                feedNextStep();
            } else if (world_.time().time >= nextActionAt_) {
                decide();
            }
            // Runs last, so that input queued above is there for this step and the object pointers
            // gathered in this frame are no longer needed when objects may go away.
            world_.step(options_.dt);
        }
        return std::nullopt;
    }

private:
    // One pointer transition in world coordinates; the conversion to screen happens when it is
    // fed.
    struct Step {
        enum class Kind { Down, Move, Up } kind;
        Vec2 at{};
    };

    // --- What the bot sees ----------------------------------------------------------------

    void observe() {
        const double now = world_.time().time;
        std::set<std::string> seen;
        auto see = [&](const std::string& key) {
            seen.insert(key);
            // try_emplace leaves an existing entry alone, so the time stays that of the first
            // sighting however many frames the thing remains in view.
            firstSeen_.try_emplace(key, now);
        };
        for (const Seat& s : seats()) {
            if (s.dish > 0 && !s.served) see(orderKey(s));
            if (s.patience < kLowPatience && !s.served) see(lowKey(s));
        }
        for (const Object* coin : coins()) see(coinKey(*coin));
        for (const char* name : {"ContinueBtn", "LaterBtn"})
            if (shown(world_.find(name))) see(name);
        // Forgetting what is out of view restarts its reaction time if it returns. It also means
        // that a key found in ready() was seen in this very frame.
        std::erase_if(firstSeen_, [&](const auto& entry) { return !seen.count(entry.first); });
        trackDishes();
    }

    /// A dish that leaves the belt without reaching a customer, or garbage, is wasted.
    void trackDishes() {
        // Only root objects are looked at: a dish riding the belt has no parent, and it gains one
        // when a customer takes it.
        std::map<std::uint64_t, const Object*> onBelt;
        for (const Object* root : world_.roots())
            if (const auto* s = spriteOf(root); s && s->sprite().rfind(kDishPicture, 0) == 0)
                onBelt[root->serial()] = root;
        for (auto it = belt_.begin(); it != belt_.end();) {
            const Object* dish = it->second.get();
            // Three outcomes: a live dish without a parent is still riding, one with a parent was
            // taken and is dropped uncounted, and an empty Ref means the object is gone.
            if (dish && !dish->parent()) {
                ++it;
                continue;
            }
            if (!dish) ++wasted_;  // gone from the belt without a customer taking it
            it = belt_.erase(it);
        }
        for (const auto& [serial, dish] : onBelt) {
            // Despite its name, servedOrWasted_ receives the serial of every dish picture on first
            // sight, riding ones included. That keeps garbage from being counted again in each
            // frame it stays visible.
            if (belt_.count(serial) || servedOrWasted_.count(serial)) continue;
            servedOrWasted_.insert(serial);
            if (spriteOf(dish)->sprite() == kGarbagePicture) {
                ++wasted_;
                continue;
            }
            belt_.emplace(serial, engine::Ref<Object>(const_cast<Object&>(*dish)));
        }
    }

    // True once the thing has been in view without a break for the reaction time. With a reaction
    // of 0.5, something first seen at 12.0 is ready from 12.5 on.
    bool ready(const std::string& key) const {
        auto it = firstSeen_.find(key);
        return it != firstSeen_.end() && world_.time().time - it->second >= options_.reaction;
    }

    // The dish number is part of the key, so a customer who changes the order gets a fresh
    // reaction time.
    static std::string orderKey(const Seat& s) {
        return "order " + std::to_string(s.customer->serial()) + " " + std::to_string(s.dish);
    }
    static std::string lowKey(const Seat& s) { return "low " + std::to_string(s.customer->serial()); }
    static std::string coinKey(const Object& coin) { return "coin " + std::to_string(coin.serial()); }

    // Reads the seats from the object tree by child position: under a place the customer is child
    // 0, its bubble is child 3, and in the bubble the order is child 0 and the patience bar child
    // 1. Reordering those children in the scene breaks this reading. Customers not fully opaque
    // are left out.
    std::vector<Seat> seats() const {
        std::vector<Seat> out;
        for (int i = 1; i <= 4; ++i) {
            const Object* place = world_.find("P" + std::to_string(i));
            const Object* customer = place ? place->child(0) : nullptr;
            const auto* look = spriteOf(customer);
            if (!look || look->color().a < 1.0f || !customer->activeInHierarchy()) continue;
            Seat seat{i, customer};
            const Object* bubble = customer->child(3);
            const Object* order = bubble ? bubble->child(0) : nullptr;
            if (shown(order)) {
                const std::string& picture = spriteOf(order)->sprite();
                // The number follows the prefix, so "GamePlay/Salad Dishes/7" gives dish 7. A
                // picture with no number there leaves dish at 0, which reads as no order.
                if (picture.rfind(kDishPicture, 0) == 0)
                    std::sscanf(picture.c_str() + kDishPicture.size(), "%d", &seat.dish);
            }
            if (const auto* bar = spriteOf(bubble ? bubble->child(1) : nullptr))
                seat.patience = bar->size().x;
            for (const Object* c : customer->children())
                if (c->name().rfind("Dish", 0) == 0) seat.served = true;
            out.push_back(seat);
        }
        return out;
    }

    // Coins are looked for two levels below a seated customer, as children of the customer's own
    // children.
    std::vector<const Object*> coins() const {
        std::vector<const Object*> out;
        for (const Seat& s : seats())
            for (const Object* dish : s.customer->children())
                for (const Object* c : dish->children())
                    if (const auto* sprite = spriteOf(c);
                        sprite && sprite->sprite() == kCoinPicture && shown(c))
                        out.push_back(c);
        return out;
    }

    // Reads the leading number of the button's label, not the game's counter. A missing button,
    // label or number gives 0, which the caller treats as out of stock.
    int stock(int ingredient) const {
        const Object* button = world_.find("ItemBtn" + std::to_string(ingredient));
        const Object* label = button ? button->child(0) : nullptr;
        const auto* text = label ? label->getComponent<engine::Text>() : nullptr;
        int units = 0;
        if (text) std::sscanf(text->text().c_str(), "%d", &units);
        return units;
    }

    int coinsShown() const {
        const Object* label = world_.find("Coins");
        const auto* text = label ? label->getComponent<engine::Text>() : nullptr;
        int coins = 0;
        if (text) std::sscanf(text->text().c_str(), "%d", &coins);
        return coins;
    }

    // Matches by object name, whereas belt_ was filled by picture; both have to agree on the dish
    // for it to count.
    int dishesOnBelt(int dish) const {
        int n = 0;
        for (const auto& entry : belt_)
            if (const Object* d = entry.second.get(); d && d->name() == "Dish" + std::to_string(dish)) ++n;
        return n;
    }

    // --- What the bot does ----------------------------------------------------------------

    void decide() {
        // The panels first: nothing else answers while one is up.
        for (const char* name : {"ContinueBtn", "LaterBtn"})
            if (ready(name)) return tap(*world_.find(name));
        for (const Object* coin : coins())
            if (ready(coinKey(*coin))) return tap(*coin);
        // One name is tapped per decision, so the pace applies between the buttons of a dish.
        // Panels and coins come first and may interrupt a ticket, which then resumes where it
        // stopped.
        if (!ticket_.empty()) {
            const std::string name = ticket_.front();
            ticket_.pop_front();
            if (const Object* o = world_.find(name)) return tap(*o);
            ticket_.clear();  // the kitchen is gone from view; start again once it is back
            return;
        }
        const std::vector<Seat> seated = seats();
        if (feedCandy(seated)) return;
        startDish(seated);
    }

    bool feedCandy(const std::vector<Seat>& seated) {
        for (const Seat& s : seated) {
            // The low key exists only while the bar is under the limit, so no second look at the
            // patience is needed. Customers without a visible order are passed over.
            if (s.served || s.dish == 0 || !ready(lowKey(s))) continue;
            for (int c = 1; c <= 3; ++c) {
                const Object* candy = world_.find("Candy " + std::to_string(c));
                if (!shown(candy)) continue;
                const Object* place = world_.find("P" + std::to_string(s.place));
                // Dropped on the place's position, not on the customer's centre.
                drag(*candy, place->position().xy());
                return true;
            }
        }
        return false;
    }

    /// Plans the taps of the dish the most impatient waiting customer still lacks.
    void startDish(const std::vector<Seat>& seated) {
        // Counts ready orders per dish, to be set against the dishes already riding. If two
        // customers want dish 3 and one is on the belt, 2 <= 1 is false and another is made; with
        // two riding, both are passed over.
        std::map<int, int> wanted;
        std::vector<const Seat*> waiting;
        for (const Seat& s : seated) {
            if (s.dish == 0 || s.served || !ready(orderKey(s))) continue;
            ++wanted[s.dish];
            waiting.push_back(&s);
        }
        std::sort(waiting.begin(), waiting.end(),
                  [](const Seat* a, const Seat* b) { return a->patience < b->patience; });
        for (const Seat* s : waiting) {
            if (wanted[s->dish] <= dishesOnBelt(s->dish)) continue;
            const std::vector<std::string>& recipe = LevelTable::recipe(s->dish);
            std::map<int, int> needs;
            // The first letter of a code is the ingredient number, A being 1 and C being 3. Units
            // are added up first, so a recipe using one ingredient twice needs a stock of 2.
            for (const std::string& code : recipe) ++needs[code[0] - 'A' + 1];
            for (const auto& [ingredient, units] : needs) {
                if (stock(ingredient) >= units) continue;
                if (coinsShown() >= kRestockPrice) restock(ingredient);
                // Leaves even when coins are short, so a less impatient customer's dish does not
                // use up stock or coins ahead of this one. The dish is not queued; a later
                // decision plans it again from the new stock.
                return;  // restocked, or this dish cannot be made until coins come in
            }
            for (const std::string& code : recipe)
                ticket_.push_back("ItemBtn" + std::to_string(code[0] - 'A' + 1));
            ticket_.push_back("CreatBtn");
            // The first button is tapped right away and the rest wait in ticket_ for later
            // decisions.
            const std::string first = ticket_.front();
            ticket_.pop_front();
            if (const Object* o = world_.find(first)) tap(*o);
            return;
        }
    }

    void restock(int ingredient) {
        const Object* open = world_.find("OpenOrderPanel");
        if (!open) return;
        tap(*open);
        // Only the remaining two taps are queued. Assigning replaces the ticket, which loses
        // nothing because decide() plans a dish only when the ticket is empty.
        ticket_ = {"OrderItem" + std::to_string(ingredient), "CloseOrderPanel"};
    }

    void tap(const Object& o) {
        const Vec2 at = Inspector::centre(o);
        steps_.push_back({Step::Kind::Down, at});
        steps_.push_back({Step::Kind::Up, at});
    }

    // Takes ten frames: a press, eight moves and a release. Move i lies i/8 of the way, so the
    // fourth is at the midpoint and the eighth exactly on the target before the release.
    void drag(const Object& o, Vec2 to) {
        const Vec2 from = Inspector::centre(o);
        constexpr int kMoves = 8;
        steps_.push_back({Step::Kind::Down, from});
        for (int i = 1; i <= kMoves; ++i)
            steps_.push_back({Step::Kind::Move, from + (to - from) * (static_cast<float>(i) / kMoves)});
        steps_.push_back({Step::Kind::Up, to});
    }

    void feedNextStep() {
        const Step step = steps_.front();
        steps_.pop_front();
        engine::Input& input = world_.input();
        const Vec2 screen = world_.worldToScreen({step.at.x, step.at.y, 0.0f});
        switch (step.kind) {
            case Step::Kind::Down:
                input.queuePointerDown(screen);
                break;
            case Step::Kind::Move:
                input.queuePointerMove(screen);
                break;
            case Step::Kind::Up:
                // The release carries no position; it happens wherever the last press or move left
                // the pointer.
                input.queuePointerUp();
                break;
        }
        // The pause runs from the end of a gesture, not its start. A decision that queues nothing
        // leaves this time unchanged, so the bot looks again in the next frame.
        if (steps_.empty()) nextActionAt_ = world_.time().time + options_.pace;
    }

    nlohmann::ordered_json line(double seconds) const {
        const Object* label = world_.find("LevelText");
        const auto* text = label ? label->getComponent<engine::Text>() : nullptr;
        // The result is read from the panel's title; any other text, or no label, counts as
        // failed.
        const bool won = text && text->text() == "Level Complete";
        return {{"level", options_.level.value_or(0)},
                {"seed", options_.seed},
                {"result", won ? "won" : "failed"},
                {"coins", readField("GamePlay.CollectedCoinsCount")},
                {"served", readField("GamePlay.CustomerDone")},
                {"missed", readField("GamePlay.CustomerMiss")},
                {"seconds", seconds},
                {"wasted", wasted_}};
    }

    engine::World& world_;
    const Options& options_;
    std::deque<Step> steps_;          // one pointer transition a frame
    std::deque<std::string> ticket_;  // buttons still to tap for the dish or restock under way
    std::map<std::string, double> firstSeen_;
    std::map<std::uint64_t, engine::Ref<Object>> belt_;  // dishes riding the belt
    std::set<std::uint64_t> servedOrWasted_;
    double nextActionAt_ = 0.0;
    int wasted_ = 0;
};

}  // namespace

std::optional<nlohmann::ordered_json> Bot::playShift(const Options& options, std::ostream& err) {
    auto script = Session::readScript(options, err);
    // An int in place of a script is an exit code, so there is nothing to play.
    if (std::holds_alternative<int>(script)) return std::nullopt;
    Session session(options, std::get<Script>(std::move(script)), err);
    if (const int scene = session.world().sceneIndex(); scene != kRestaurant) {
        err << "saladbar: the bot plays the restaurant shift (scene " << kRestaurant
            << "); this run opened scene " << scene << "\n";
        return std::nullopt;
    }
    const auto shift = Player(session.world(), options).play();
    if (!shift) err << "saladbar: the bot played an hour without the result panel opening\n";
    return shift;
}

namespace {

// Takes a copy because it sorts. An even count averages the middle two, so 10, 20, 30 and 60 give
// 25; an empty list gives 0, as for the seconds of a level that was never won.
double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

/// Every level's shift --runs times, each with its own seed, as a player who has unlocked the
/// level and seen the tutorial meets it: straight into the restaurant.
int balance(const Options& options, std::ostream& out, std::ostream& err) {
    char row[160];
    out << "level  target      won  median s (won)  median coins  median served  median missed\n";
    for (int level = options.levels->first; level <= options.levels->second; ++level) {
        const LevelRow table = *LevelTable::row(level);
        int wins = 0;
        std::vector<double> seconds, coins, served, missed;
        for (int run = 0; run < options.runs; ++run) {
            Options one = options;
            one.level = level;
            // Runs use consecutive seeds, the same ones for each level: a base seed of 9 with
            // three runs gives 9, 10 and 11.
            one.seed = options.seed + static_cast<std::uint64_t>(run);
            auto script = Script::parse("pref Demo 1\npref level " + std::to_string(level) + "\n");
            Session session(one, std::get<Script>(std::move(script)), err);
            if (session.world().sceneIndex() != kRestaurant) session.world().loadSceneNow(kRestaurant);
            const auto shift = Player(session.world(), one).play();
            if (!shift) {
                err << "saladbar: level " << level << " seed " << one.seed << " never reached its result\n";
                // One shift without a result ends the whole table; rows of earlier levels are
                // already printed.
                return 1;
            }
            out.flush();
            // Only won shifts enter the time median, while coins, served and missed cover all
            // runs.
            if ((*shift)["result"] == "won") {
                ++wins;
                seconds.push_back((*shift)["seconds"].get<double>());
            }
            coins.push_back((*shift)["coins"].get<double>());
            served.push_back((*shift)["served"].get<double>());
            missed.push_back((*shift)["missed"].get<double>());
        }
        // A coin target of 30 with a limit of 90 seconds reads "30 coins/90s"; fractions of a
        // second are cut off.
        const std::string target = std::to_string(table.target) + (table.coinTarget ? " coins" : " served") +
                                   "/" + std::to_string(static_cast<int>(table.timeLimit)) + "s";
        std::snprintf(row, sizeof row, "%5d  %-16s %2d/%-2d  %14.1f  %12.0f  %13.0f  %13.0f\n", level,
                      target.c_str(), wins, options.runs, median(seconds), median(coins), median(served),
                      median(missed));
        out << row << std::flush;
    }
    return 0;
}

}  // namespace

int Bot::run(const Options& options, std::ostream& out, std::ostream& err) {
    // Reads the script up front for its exit code, since playShift() reports every failure alike
    // as no line, which becomes 1 below.
    if (auto script = Session::readScript(options, err); const int* exitCode = std::get_if<int>(&script))
        return *exitCode;
    if (options.levels) return balance(options, out, err);
    const auto shift = playShift(options, err);
    if (!shift) return 1;
    out << shift->dump() << std::endl;
    return 0;
}

}  // namespace app
