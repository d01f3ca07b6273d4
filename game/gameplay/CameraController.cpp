/*
 * Turns three events of the player into animator cross-fades: each handler passes a state name to
 * Show, which fades the rig's animator to it. onCreate looks the animator up, and Show looks again
 * if there is none. The handlers are subscribed from onEnable to onDisable, so a disabled rig
 * ignores the events.
 */
#include "game/gameplay/CameraController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/runner/PlayerController.h"

namespace game {

void CameraController::describe(engine::FieldTable<CameraController>& f) {
    f.field("transitionTime", &CameraController::transitionTime);
}

// ==== Lifecycle ====

void CameraController::onCreate() {
    anim = object().getComponent<engine::Animator>();
}

void CameraController::onEnable() {
    PlayerController::OnGameStarted.add(this, &CameraController::ChangeCamStart);
    PlayerController::OnUpgradeZoneEnter.add(this, &CameraController::ChangeCam);
    PlayerController::OnUpgradeZoneExit.add(this, &CameraController::ChangeCamBack);
}

// Mirrors onEnable: the events belong to the player's class, not to one object, and would outlast
// this rig.
void CameraController::onDisable() {
    PlayerController::OnGameStarted.remove(this, &CameraController::ChangeCamStart);
    PlayerController::OnUpgradeZoneEnter.remove(this, &CameraController::ChangeCam);
    PlayerController::OnUpgradeZoneExit.remove(this, &CameraController::ChangeCamBack);
}

// ==== Views ====

void CameraController::ChangeCamStart() {
    Show(kRunnerState);
}

void CameraController::ChangeCam() {
    Show(kUpgradeZoneState);
}

void CameraController::ChangeCamBack() {
    Show(kRunnerState);
}

void CameraController::Show(std::string_view state) {
    // A rig built in code may get its animator after this component.
    if (!anim) {
        anim = object().getComponent<engine::Animator>();
    }
    // Still null when the rig has no animator at all; the view then stays as it is.
    engine::Animator* animator = anim.get();
    if (animator == nullptr) {
        world().log().error("CameraController on '" + object().name() +
                                "': no Animator on the camera rig to show \"" + std::string(state) +
                                "\"",
                            object().name());
        return;
    }
    animator->crossFade(state, transitionTime);
}

}  // namespace game
