/*
 * Measures real time between calls on a steady clock; the first call has nothing to measure from
 * and returns 0.
 */
#include "engine/core/Clock.h"

#include <algorithm>

namespace engine {

float RealClock::nextFrame() {
    auto now = std::chrono::steady_clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        return 0.0f;
    }
    float seconds = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return std::clamp(seconds, 0.0f, kMaxFrame);
}

}  // namespace engine
