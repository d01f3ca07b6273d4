/*
 * Draws numbers from one engine, so each draw shifts the sequence for later calls.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

uint64_t Random::clockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // Both ends are inclusive here: range(2, 5) draws 2, 3 or 4.
    std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
    return dist(engine_);
}

float Random::range(float min, float max) {
    if (max < min) {
        std::swap(min, max);
    }
    // This distribution excludes its upper end, so the end moves one float up to make max
    // reachable.
    std::uniform_real_distribution<float> dist(min, std::nextafter(max, max + 1.0f));
    return std::min(dist(engine_), max);
}

}  // namespace engine
