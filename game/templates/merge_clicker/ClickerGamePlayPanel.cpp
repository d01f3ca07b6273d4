/*
 * Connects the full-area tap button to the game controller: Initialize subscribes ScreenPressed to
 * the button, and each press is passed on as OnScreenPressed.
 */
#include "game/templates/merge_clicker/ClickerGamePlayPanel.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/templates/merge_clicker/MergeClickerGameController.h"

namespace game {

void ClickerGamePlayPanel::Initialize() {
    GamePlayPanel::Initialize();
    // An unset button costs only the taps; the base panel's setup has already run by now.
    if (engine::Button* button = screenPressButton.get()) {
        button->onClick().add(this, &ClickerGamePlayPanel::ScreenPressed);
    } else {
        world().log().error(
            "ClickerGamePlayPanel.screenPressButton is empty; set it to the button over the "
            "play area, or taps do nothing",
            object().name());
    }
}

void ClickerGamePlayPanel::ScreenPressed() {
    // The controller is looked up at each press, so the panel holds no reference that could go
    // stale.
    if (MergeClickerGameController* controller = MergeClickerGameController::instance.get()) {
        controller->OnScreenPressed();
    } else {
        world().log().error(
            "ClickerGamePlayPanel: no MergeClickerGameController in the scene to speed up the "
            "balls",
            object().name());
    }
}

}  // namespace game
