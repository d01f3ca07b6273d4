/*
 * Passes each press's screen position straight to the pointer-down entries.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::handlePointerDown(const PointerEvent& event) {
    onPointerDown_->raise(event.position);
}

}  // namespace engine
