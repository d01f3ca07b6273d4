// HoldSterController: one holster of the belt. Its first children are its gun
// models in order of damage (child k is the damage-(k + 1) gun), of which the one
// for holdSterDamage is shown; the text mesh shows the damage.
//
// Design note. The holster's damage is stored under "Holster<n>Damage", n being its
// sibling number among the belt's children counted from 1 (1 when missing). A
// damage past the last gun model shows the last (strongest) model, the text the
// damage itself, so a holster never stands empty; a damage below 1, or a holster
// without models, shows no gun and no text and is logged. A bought upgrade shrinks
// the current model first and swaps it for the stored damage's model when the
// shrink ends; the shrunk model gets its scale back once hidden, so it shows at its
// own size when a later change picks it again.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec3.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class HoldSterController final : public engine::Component {
    ENGINE_COMPONENT(HoldSterController)

  public:
    // Seconds of a bought upgrade's shrink of the old gun model.
    static constexpr float kUpgradeShrinkTime = 0.25f;
    // Scale the old gun model shrinks to.
    static constexpr float kUpgradeShrinkScale = 0.001f;

    // ==== State ====
    int holdSterDamage = 1;  // the damage (level) of the gun in this holster

    // ==== Scene data ====
    engine::Ref<engine::TextMesh> textMesh;               // shows holdSterDamage
    engine::Ref<engine::ParticleEffect> upgradeParticle;  // plays when the gun changes

    // Fields of scene files: textMesh, upgradeParticle.
    static void describe(engine::FieldTable<HoldSterController>& f);

    // Reads holdSterDamage from the settings store under this holster's key.
    void AssignDamage();
    // Shows the gun model and text of holdSterDamage, or nothing without a model.
    void ActivateGun();
    // Swaps the shown gun for `damage`'s model, writes the text, plays the particle.
    void ChangeDamage(int damage);
    // A bought upgrade: shrinks the current model, then shows the stored damage's.
    void UpgradeGunHolster();

    // The gun model of `damage` (the last model past the last), or null below 1
    // or without models.
    engine::SceneObject* GunModel(int damage) const;

  protected:
    void onCreate() override;
    void onFirstFrame() override;

  private:
    // The end of a bought upgrade: hides `shrunk` (giving it back `shrunkScale`),
    // reads the stored damage, shows its model and text, plays the particle.
    void FinishUpgrade(engine::SceneObject* shrunk, engine::Vec3 shrunkScale);
    // Activates the model of holdSterDamage; false (and a log line) without one.
    bool ShowModel(const char* action);
    // Writes holdSterDamage into the text mesh, or clears it with `show` false.
    void WriteText(bool show);
    // Plays upgradeParticle when there is one.
    void PlayParticle();
};

}  // namespace game
