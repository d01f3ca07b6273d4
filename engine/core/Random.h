// Random: the one source of chance for everything the game draws at random.
//
// Seeded from the clock in play and from a fixed seed in tests and scripted runs,
// so that a scripted run draws the same numbers every time.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    // Seed used by tests and scripted runs unless they pick their own.
    static constexpr uint64_t kDefaultSeed = 20261223;

    explicit Random(uint64_t seed = kDefaultSeed) : engine_(seed) {}
    // A seed taken from the clock, for play.
    static uint64_t clockSeed();
    // Restarts the sequence from `seed`.
    void seed(uint64_t seed) { engine_.seed(seed); }
    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    int range(int min, int maxExclusive);
    // Uniform real in [min, max]; the bounds may come in either order.
    float range(float min, float max);
    // Uniform real in [0, 1].
    float value() { return range(0.0f, 1.0f); }

  private:
    std::mt19937_64 engine_;
};

}  // namespace engine
