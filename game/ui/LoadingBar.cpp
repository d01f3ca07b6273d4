/*
 * Fills an image along a curve of elapsed real time, independent of the game's time scale.
 */
#include "game/ui/LoadingBar.h"

#include <cmath>

#include "engine/scene/World.h"

namespace game {

namespace {

// Share of the bar reached at `duration`; the rest fills ever more slowly.
constexpr float kMainShare = 0.9f;

}  // namespace

void LoadingBar::describe(engine::FieldTable<LoadingBar>& f) {
    f.field("fill", &LoadingBar::fill);
    f.field("startFill", &LoadingBar::startFill);
    f.field("duration", &LoadingBar::duration);
}

float LoadingBar::FillAt(float seconds) const {
    // Without a positive duration there is nothing to divide by, so the bar rests at the main
    // share.
    if (duration <= 0.0f) {
        return kMainShare;
    }
    const float t = seconds / duration;
    if (t < 1.0f) {
        const float u = 1.0f - t;
        // With startFill 0.2 and duration 1, half a second gives 0.2 + 0.7 * 0.75 = 0.725.
        return startFill + (kMainShare - startFill) * (1.0f - u * u);
    }
    // At t = 1 this gives 0.9, meeting the curve above; at t = 2 it is about 0.963.
    return 1.0f - (1.0f - kMainShare) * std::exp(-(t - 1.0f));
}

void LoadingBar::onFrame() {
    elapsed += world().time().unscaledDeltaTime();
    if (engine::Image* image = fill.get()) {
        image->setFillAmount(FillAt(elapsed));
    }
}

}  // namespace game
