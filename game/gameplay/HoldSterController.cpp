/*
 * Shows one gun model and its damage number on a belt holster, with the damage read from the
 * settings store under a key built from the holster's place among its siblings. Creation loads the
 * damage and the first frame shows the model. Later the damage changes in two ways: ChangeDamage
 * swaps the model at once for a given value, while UpgradeGunHolster shrinks the current model and
 * then reads the store again, so the new value must be stored before the shrink ends.
 */
#include "game/gameplay/HoldSterController.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/BeltController.h"

namespace game {

void HoldSterController::describe(engine::FieldTable<HoldSterController>& f) {
    f.field("textMesh", &HoldSterController::textMesh);
    f.field("upgradeParticle", &HoldSterController::upgradeParticle);
}

// ==== Lifecycle ====

void HoldSterController::onCreate() {
    AssignDamage();
}

void HoldSterController::onFirstFrame() {
    ActivateGun();
}

// ==== Damage and gun models ====

void HoldSterController::AssignDamage() {
    const std::string key = BeltController::HolsterKey(transform().siblingIndex());
    holdSterDamage = world().store().getInt(key, 1);
}

engine::SceneObject* HoldSterController::GunModel(int damage) const {
    const engine::Transform& holster = transform();
    // Tested before the cast below, since a negative damage would turn into a huge unsigned
    // number. Damage 1 is child 0; damage 7 on a holster with 5 children is child 4.
    if (damage < 1 || holster.childCount() == 0) {
        return nullptr;
    }
    const std::size_t index = std::min(static_cast<std::size_t>(damage), holster.childCount()) - 1;
    return &holster.child(index).object();
}

void HoldSterController::ActivateGun() {
    // At the start the number appears only along with a model; ChangeDamage and FinishUpgrade
    // write it either way.
    WriteText(ShowModel("ActivateGun"));
}

void HoldSterController::ChangeDamage(int damage) {
    // The old model is found through holdSterDamage, so it has to be hidden before that field
    // changes. When both damages lie past the last model, the same child is hidden and shown
    // again.
    if (engine::SceneObject* current = GunModel(holdSterDamage)) {
        current->setActive(false);
    }
    holdSterDamage = damage;
    ShowModel("ChangeDamage");
    WriteText(true);
    PlayParticle();
}

void HoldSterController::UpgradeGunHolster() {
    engine::SceneObject* current = GunModel(holdSterDamage);
    if (current == nullptr) {
        // With no model to shrink the upgrade completes at once, and the scale passed here goes
        // unused.
        FinishUpgrade(nullptr, engine::Vec3::one());
        return;
    }
    engine::Transform& model = current->transform();
    engine::Ref<HoldSterController> self(this);
    engine::Ref<engine::SceneObject> shrunk(current);
    const engine::Vec3 shrunkScale = model.localScale();
    world()
        .tweens()
        .scale(model, kUpgradeShrinkScale, kUpgradeShrinkTime)
        .onComplete([self, shrunk, shrunkScale] {
            if (HoldSterController* holster = self.get()) {
                holster->FinishUpgrade(shrunk.get(), shrunkScale);
            }
        });
}

void HoldSterController::FinishUpgrade(engine::SceneObject* shrunk, engine::Vec3 shrunkScale) {
    if (shrunk != nullptr) {
        // Hiding comes before ShowModel, which may pick this same child again, and the scale is
        // put back so that the model does not reappear shrunk.
        shrunk->setActive(false);
        shrunk->transform().setLocalScale(shrunkScale);
    }
    AssignDamage();
    ShowModel("UpgradeGunHolster");
    WriteText(true);
    PlayParticle();
}

// ==== Display ====

bool HoldSterController::ShowModel(const char* action) {
    if (engine::SceneObject* model = GunModel(holdSterDamage)) {
        model->setActive(true);
        const std::size_t models = transform().childCount();
        if (static_cast<std::size_t>(holdSterDamage) > models) {
            world().log().info("HoldSterController." + std::string(action) + ": damage " +
                                   std::to_string(holdSterDamage) +
                                   " is past the last gun model (" + std::to_string(models) +
                                   "); the strongest gun is shown",
                               object().name());
        }
        return true;
    }
    world().log().error("HoldSterController." + std::string(action) + ": no gun model for damage " +
                            std::to_string(holdSterDamage) + " (the holster has " +
                            std::to_string(transform().childCount()) +
                            " children, one model per damage from 1); no gun is shown",
                        object().name());
    return false;
}

void HoldSterController::WriteText(bool show) {
    if (engine::TextMesh* text = textMesh.get()) {
        text->setText(show ? std::to_string(holdSterDamage) : std::string());
    }
}

void HoldSterController::PlayParticle() {
    if (engine::ParticleEffect* particle = upgradeParticle.get()) {
        particle->play();
    }
}

}  // namespace game
