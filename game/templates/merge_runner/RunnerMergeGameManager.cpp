/*
 * Builds merge objects from a type name and level, switches the scene from merging to running, and
 * toggles the lights over the slots. The start button reaches StartGameButton through a handler
 * that onCreate adds and onDestroy removes. CreatedObject turns the level into a version and lets
 * the object's gate controller show it. Scene references are checked before use, so a missing one
 * costs only its own step.
 */
#include "game/templates/merge_runner/RunnerMergeGameManager.h"

#include <string>

#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/templates/merge_runner/ObjectTypes.h"
#include "game/templates/merge_runner/RunnerMergeAreaController.h"
#include "game/templates/merge_runner/RunnerMergeGateController.h"

namespace game {

void RunnerMergeGameManager::onCreate() {
    Singleton<RunnerMergeGameManager>::onCreate();
    // The base creation can leave this instance marked for destruction; it must then not add its
    // handler, or a click could reach an instance that is going away.
    if (isDestroyPending()) {
        return;
    }
    if (engine::Button* button = startButton.get()) {
        button->onClick().add(this, &RunnerMergeGameManager::StartGameButton);
    } else {
        world().log().error(
            "RunnerMergeGameManager: startButton is not set; nothing starts the run",
            object().name());
    }
}

void RunnerMergeGameManager::onDestroy() {
    if (engine::Button* button = startButton.get()) {
        button->onClick().remove(this, &RunnerMergeGameManager::StartGameButton);
    }
}

engine::SceneObject* RunnerMergeGameManager::CreatedObject(std::string_view objectName,
                                                           int objectLevel,
                                                           engine::Vec3 gatePosition) {
    // Name, template and level are all checked before anything is instantiated, so a refused
    // request leaves no half-made object in the scene.
    const engine::SceneObject* source = nullptr;
    if (objectName == Data::ObjectType1) {
        source = ObjectType1.get();
    } else if (objectName == Data::ObjectType2) {
        source = ObjectType2.get();
    } else {
        world().log().error(
            "RunnerMergeGameManager: no object type named \"" + std::string(objectName) + "\"",
            object().name());
        return nullptr;
    }
    if (source == nullptr) {
        world().log().error(
            "RunnerMergeGameManager: the template " + std::string(objectName) + " is not set",
            object().name());
        return nullptr;
    }
    if (objectLevel < 1 || objectLevel > kObjectVersionCount) {
        world().log().error("RunnerMergeGameManager: an object has levels 1 to " +
                                std::to_string(kObjectVersionCount) + ", not " +
                                std::to_string(objectLevel),
                            object().name());
        return nullptr;
    }
    engine::SceneObject& created =
        world().instantiate(*source, gatePosition, engine::Quat::identity());
    // Levels count from 1 and versions from 0: level 1 becomes version one (0) and level 6 becomes
    // six (5). The range check above keeps the cast within the enum.
    if (auto* gate = created.getComponent<RunnerMergeGateController>()) {
        gate->ActivateGate(
            static_cast<RunnerMergeGateController::AvailableVersions>(objectLevel - 1));
    } else {
        world().log().error("RunnerMergeGameManager: the template " + std::string(objectName) +
                                " has no RunnerMergeGateController",
                            object().name());
    }
    return &created;
}

void RunnerMergeGameManager::StartGameButton() {
    slideActive = true;
    if (engine::SceneObject* cam = playerCam.get()) {
        cam->setActive(true);
    }
    if (engine::SceneObject* controls = mergeControls.get()) {
        controls->setActive(false);
    }
    // Steering drags are no touches on the bench.
    if (RunnerMergeAreaController* area = RunnerMergeAreaController::instance.get()) {
        area->setEnabled(false);
    }
}

void RunnerMergeGameManager::SetSlotLight(int slotNumber, bool on, const std::string& slotName) {
    engine::SceneObject* grid = Grid.get();
    if (grid == nullptr) {
        return;
    }
    engine::Transform& lights = grid->transform();
    // The test for numbers below 1 comes first, because a negative number cast to an unsigned size
    // would turn huge. With nine lights, 1 to 9 pass while 0 and 10 are logged.
    if (slotNumber < 1 || static_cast<std::size_t>(slotNumber) > lights.childCount()) {
        world().log().error("RunnerMergeGameManager: the slot " + slotName +
                                " has no light on the grid (its number is " +
                                std::to_string(slotNumber) + ")",
                            object().name());
        return;
    }
    // Slot numbers start at 1 and children at 0, so slot 3 switches child 2. The order of the
    // grid's children therefore has to match the slot numbers.
    lights.child(static_cast<std::size_t>(slotNumber - 1)).object().setActive(on);
}

}  // namespace game
