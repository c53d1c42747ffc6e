#include "platform/Random.h"

namespace engine {

int Random::range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    // Rejection sampling keeps every value equally likely and the sequence the same on every
    // standard library, which std::uniform_int_distribution does not promise.
    const std::uint64_t span = static_cast<std::uint64_t>(hiExclusive) - static_cast<std::uint64_t>(lo);
    const std::uint64_t limit = engine_.max() - engine_.max() % span;
    std::uint64_t draw;
    do draw = engine_();
    while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(draw % span));
}

float Random::range(float lo, float hi) {
    // 24 random bits over [0, 2^24 - 1] give a float in [0, 1] with both ends reachable.
    const auto bits = static_cast<float>(engine_() >> 40);
    return lo + (hi - lo) * (bits / 16777215.0f);
}

}  // namespace engine
