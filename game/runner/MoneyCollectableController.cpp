/*
 * Pays a pickup once: a touch marks it collected, turns its box collider off and hands the object
 * with its amount to the shared game controller, which also supplies the sound and the source to
 * play it on.
 */
#include "game/runner/MoneyCollectableController.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/core/RunnerGameController.h"

namespace game {

void MoneyCollectableController::describe(engine::FieldTable<MoneyCollectableController>& f) {
    f.field("moneyAmount", &MoneyCollectableController::moneyAmount);
}

void MoneyCollectableController::onFirstFrame() {
    boxCollider = object().getComponent<engine::BoxCollider>();
}

void MoneyCollectableController::MoneyCollected() {
    // Two contacts reported in one physics pass both arrive here; the first one pays.
    if (collected) {
        return;
    }
    // Set before the controller is looked up, so a pickup touched without one is spent as well and
    // logs its error once.
    collected = true;
    // The reference is empty until the first frame has run; a touch before that relies on the flag
    // alone.
    if (engine::BoxCollider* box = boxCollider.get()) {
        box->setEnabled(false);
    }
    auto* controller = GameController::instance.as<RunnerGameController>();
    if (controller == nullptr) {
        world().log().error(
            "MoneyCollectableController: no runner game controller to pay the pickup; keep a "
            "RunnerGameController in every runner level scene",
            object().name());
        return;
    }
    controller->Collect(&object(), moneyAmount, kCollectDelay, true, true);
    engine::AudioSource* source = controller->audioSource.get();
    if (controller->collectableSound && source != nullptr) {
        controller->collectableSound->Play(*source, this);
    }
}

}  // namespace game
