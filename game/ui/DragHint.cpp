/*
 * Swings a UI widget sideways about its starting place by adding a sine offset to the position
 * remembered on the first frame.
 */
#include "game/ui/DragHint.h"

#include <cmath>
#include <numbers>

#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"

namespace game {

void DragHint::describe(engine::FieldTable<DragHint>& f) {
    f.field("distance", &DragHint::distance);
    f.field("period", &DragHint::period);
}

float DragHint::OffsetAt(float seconds) const {
    // A period of zero or less holds the hint still and avoids dividing by zero.
    if (period <= 0.0f) {
        return 0.0f;
    }
    // With the defaults, 0.4 seconds gives +180, 0.8 gives 0 and 1.2 gives -180.
    return distance * std::sin(2.0f * std::numbers::pi_v<float> * seconds / period);
}

void DragHint::onFirstFrame() {
    if (auto* rect = object().getComponent<engine::UIRect>()) {
        home = rect->position();
    } else {
        world().log().error("DragHint: no UIRect to move; put the hint on a UI widget",
                            object().name());
    }
}

void DragHint::onFrame() {
    auto* rect = object().getComponent<engine::UIRect>();
    if (rect == nullptr) {
        return;
    }
    elapsed += world().time().unscaledDeltaTime();
    // Each position is worked out from home, not from the last one, so errors do not add up.
    rect->setPosition({home.x + OffsetAt(elapsed), home.y});
}

}  // namespace game
