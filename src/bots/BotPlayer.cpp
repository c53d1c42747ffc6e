/*
 * Runs the frame loop shared by the bot's players. Each frame a player looks, the loop checks for
 * the result, and then either one queued hand step is fed or a new action is chosen before the
 * world steps on. What look() reports through see() is what ready() later measures against the
 * reaction time.
 */
#include "bots/BotPlayer.h"

#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace bots {

std::optional<nlohmann::ordered_json> BotPlayer::play() {
    const double start = now();
    // The cap runs on the unscaled clock, so a game paused for good still ends.
    const double capAt = world_.time().unscaledTime + kCap;
    while (world_.time().unscaledTime < capAt && !world_.system().quitRequested()) {
        seenThisFrame_.clear();
        look();
        // Forgets whatever look() did not report this frame, so a thing that vanishes and returns
        // must wait out the reaction again.
        std::erase_if(firstSeen_, [&](const auto& entry) { return !seenThisFrame_.count(entry.first); });
        if (over()) return line(now() - start);
        if (!hand_.idle()) {
            hand_.feed(world_);
            if (hand_.idle()) nextActionAt_ = now() + options_.pace;
        } else if (now() >= nextActionAt_) {
            // Steps queued here are fed from the next frame on.
            act();
        }
        world_.step(options_.dt);
    }
    return std::nullopt;
}

void BotPlayer::see(const std::string& thing) {
    seenThisFrame_.insert(thing);
    // Keeps the earliest time while the thing stays in view.
    firstSeen_.try_emplace(thing, now());
}

bool BotPlayer::ready(const std::string& thing) const {
    auto it = firstSeen_.find(thing);
    return it != firstSeen_.end() && now() - it->second >= options_.reaction;
}

double BotPlayer::now() const {
    return world_.time().time;
}

const engine::SpriteRenderer* BotPlayer::spriteOf(const engine::Object* o) {
    return o ? o->getComponent<engine::SpriteRenderer>() : nullptr;
}

bool BotPlayer::shown(const engine::Object* o) {
    if (!o || !o->activeInHierarchy()) return false;
    if (const auto* s = spriteOf(o)) return s->color().a > 0.0f;
    if (const auto* i = o->getComponent<engine::Image>()) return i->color().a > 0.0f;
    // An active object with neither sprite nor image counts as drawn.
    return true;
}

std::string BotPlayer::label(const std::string& name) const {
    const engine::Object* o = world_.find(name);
    const auto* text = o ? o->getComponent<engine::Text>() : nullptr;
    return text ? text->text() : std::string();
}

}  // namespace bots
