/*
 * Hooks its own object's button at creation and hands each press to the level controller, logging
 * an error when either link is missing.
 */
#include "game/ui/PlayButton.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace game {

void PlayButton::describe(engine::FieldTable<PlayButton>& f) {
    f.field("levelController", &PlayButton::levelController);
}

void PlayButton::onCreate() {
    if (auto* button = object().getComponent<engine::Button>()) {
        button->onClick().add(this, &PlayButton::Play);
    } else {
        world().log().error("PlayButton: no Button on its object; nothing can press it",
                            object().name());
    }
}

void PlayButton::Play() {
    if (LevelController* controller = levelController.get()) {
        // The controller does the rest; the return keeps the error below for an empty reference.
        controller->StopLoadRoutine();
        return;
    }
    world().log().error(
        "PlayButton: levelController is empty; set it to the scene's "
        "LevelController",
        object().name());
}

}  // namespace game
