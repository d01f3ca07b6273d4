/*
 * Passes a click on to the handlers only while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::handlePointerClick(const PointerEvent& event) {
    (void)event;
    if (interactable_) {
        onClick_->raise();
    }
}

}  // namespace engine
