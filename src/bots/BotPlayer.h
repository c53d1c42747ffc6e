// BotPlayer: what every game the bot plays shares. Each frame it looks at what is drawn; when its
// hand is free and a pace has passed since its last action, it acts. Something new on screen is
// only acted on once it has been seen for a reaction time. Playing ends when the game shows its
// result, or after an hour of game time.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "app/Options.h"
#include "bots/Hand.h"

namespace engine {
class Object;
class SpriteRenderer;
class World;
}  // namespace engine

namespace bots {

class BotPlayer {
public:
    BotPlayer(engine::World& world, const app::Options& options) : world_(world), options_(options) {}
    virtual ~BotPlayer() = default;
    BotPlayer(const BotPlayer&) = delete;
    BotPlayer& operator=(const BotPlayer&) = delete;

    /// Plays until the result shows; its line, or none after the cap.
    std::optional<nlohmann::ordered_json> play();

    static constexpr double kCap = 3600.0;  // seconds: a game that has not ended by then never will

protected:
    /// Each frame: calls see() for whatever should be noticed.
    virtual void look() = 0;
    /// When the hand is free and the pace has passed.
    virtual void act() = 0;
    virtual bool over() const = 0;
    virtual nlohmann::ordered_json line(double seconds) const = 0;

    void see(const std::string& thing);
    /// Seen without a break for at least the reaction time.
    bool ready(const std::string& thing) const;
    double now() const;

    static const engine::SpriteRenderer* spriteOf(const engine::Object* o);
    /// Drawn: active and not painted clear.
    static bool shown(const engine::Object* o);
    /// The text of the label of that name, empty without one.
    std::string label(const std::string& name) const;

    engine::World& world_;
    const app::Options& options_;
    Hand hand_;

private:
    std::map<std::string, double> firstSeen_;
    std::set<std::string> seenThisFrame_;
    double nextActionAt_ = 0.0;
};

}  // namespace bots
