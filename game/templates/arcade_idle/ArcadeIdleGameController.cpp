/*
 * Completes the level once no listed building needs resources any more. The check runs on the
 * first frame and again after the gameplay panel is shown; the panel's event only sets
 * checkPending_, and onFrame does the check.
 */
#include "game/templates/arcade_idle/ArcadeIdleGameController.h"

#include "engine/scene/World.h"
#include "game/templates/arcade_idle/GenerateZoneController.h"
#include "game/ui/GamePlayPanel.h"

namespace game {

void ArcadeIdleGameController::onCreate() {
    GameController::onCreate();
    // A duplicate removes itself; it must not listen for the panel.
    if (isDestroyPending()) {
        return;
    }
    GamePlayPanel::OnGamePlayPanelShown.add(this, &ArcadeIdleGameController::CheckBuildingsOnShow);
}

void ArcadeIdleGameController::onDestroy() {
    // Pairs with the add in onCreate, so the event does not go on calling a destroyed controller.
    GamePlayPanel::OnGamePlayPanelShown.remove(this,
                                               &ArcadeIdleGameController::CheckBuildingsOnShow);
    GameController::onDestroy();
}

void ArcadeIdleGameController::onFirstFrame() {
    for (const engine::Ref<engine::SceneObject>& building : buildingTargets) {
        engine::SceneObject* target = building.get();
        if (target == nullptr || target->getComponent<GenerateZoneController>() == nullptr) {
            world().log().error(
                "ArcadeIdleGameController: an entry of buildingTargets holds no "
                "GenerateZoneController; it counts as a building that needs nothing",
                object().name());
        }
    }
    CheckBuildings();
}

void ArcadeIdleGameController::onFrame() {
    if (checkPending_) {
        // Cleared before the check, so a request raised while CheckBuildings runs is kept for the
        // next frame.
        checkPending_ = false;
        CheckBuildings();
    }
}

void ArcadeIdleGameController::CheckBuildingsOnShow() {
    // Several events before the next onFrame merge into one check.
    checkPending_ = true;
}

// One open need is enough to stop: needs of 0 and 3 return false. Entries without a zone are
// skipped, so an empty list completes the level at once.
bool ArcadeIdleGameController::CheckBuildings() {
    for (const engine::Ref<engine::SceneObject>& building : buildingTargets) {
        engine::SceneObject* target = building.get();
        GenerateZoneController* zone =
            target != nullptr ? target->getComponent<GenerateZoneController>() : nullptr;
        if (zone == nullptr) {
            continue;
        }
        for (const NeededResources& entry : zone->neededResources) {
            if (entry.need >= 1) {
                return false;
            }
        }
    }
    LevelCompleted();
    return true;
}

// A missing source or sound is passed over silently, without a log line.
void ArcadeIdleGameController::PlaySound(const std::shared_ptr<AudioEvent>& sound) {
    if (engine::AudioSource* source = audioSource.get(); source != nullptr && sound) {
        sound->Play(*source, this);
    }
}

}  // namespace game
