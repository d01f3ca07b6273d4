/*
 * Advances the scaled and real clocks together, using the time scale in force now.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::beginFrame(float unscaledSeconds) {
    unscaledDeltaTime_ = unscaledSeconds;
    deltaTime_ = unscaledSeconds * timeScale_;
    unscaledTime_ += unscaledSeconds;
    time_ += deltaTime_;
    ++frameCount_;
}

}  // namespace engine
