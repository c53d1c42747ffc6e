// Random: the engine's one seeded source of random draws.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void reseed(std::uint64_t seed) { engine_.seed(seed); }

    /// Uniform integer in [lo, hiExclusive); lo when the range is empty.
    int range(int lo, int hiExclusive);
    /// Uniform float in [lo, hi], both ends included.
    float range(float lo, float hi);

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
