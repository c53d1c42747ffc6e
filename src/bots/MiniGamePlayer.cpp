/*
 * Handles what the mini games share: pressing the start button, spotting the end and reporting the
 * outcome. The game's own hooks run only after that press. stillSince_ links look(),
 * watchForShuffle() and settled().
 */
#include "bots/MiniGamePlayer.h"

#include <algorithm>

#include "platform/World.h"

namespace bots {

void MiniGamePlayer::look() {
    if (shown(world_.find("ContinuBtn"))) {
        see("ContinuBtn");
        stillSince_ = now();  // nothing has been shuffled yet
        return;
    }
    if (started_) lookAtGame();
}

void MiniGamePlayer::act() {
    if (const engine::Object* start = world_.find("ContinuBtn"); shown(start)) {
        if (ready("ContinuBtn")) {
            hand_.tap(*start);
            started_ = true;
        }
        return;
    }
    if (started_) move();
}

bool MiniGamePlayer::over() const {
    // Waits for the text too, because line() tells won from failed by it.
    return shown(world_.find("Final")) && !label("LevelText").empty();
}

nlohmann::ordered_json MiniGamePlayer::line(double seconds) const {
    return {{"scene", world_.sceneIndex()},
            {"seed", options_.seed},
            {"result", label("LevelText") == "Mini Game Complete" ? "won" : "failed"},
            {"seconds", seconds},
            {"mistakes", mistakes_}};
}

void MiniGamePlayer::watchForShuffle(const std::string& prefix, int count) {
    std::vector<engine::Vec2> places;
    for (int k = 1; k <= count; ++k)
        if (const engine::Object* o = world_.find(prefix + std::to_string(k)))
            places.push_back(o->position().xy());
    const auto same = [](engine::Vec2 a, engine::Vec2 b) { return a.x == b.x && a.y == b.y; };
    // The sizes are compared first because std::equal reads as many old places as there are new
    // ones.
    if (places.size() != lastPlaces_.size() ||
        !std::equal(places.begin(), places.end(), lastPlaces_.begin(), same))
        stillSince_ = now();
    lastPlaces_ = std::move(places);
}

bool MiniGamePlayer::settled() const {
    // With a reaction of 0.5, buckets last moved at 12.0 count as settled from 12.5.
    return now() - stillSince_ >= options_.reaction;
}

}  // namespace bots
