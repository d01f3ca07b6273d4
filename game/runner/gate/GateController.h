// GateController: the base of every gate that stands across the track: the plain
// buff gate, the covered buff gate, the gun gates and the layered damage gates.
// A gate carries one buff kind and a signed amount, shown on its face as the signed
// amount over the kind's name ("+5\nPower"). Thrown guns that hit it raise the
// amount (so a negative gate can be shot positive); the player who runs through it
// takes kind and amount and then asks it to deactivate.
//
// Design note. The face follows the sign: an amount of 0 or more shows the positive
// face, its gradient and a "+" (so 0 reads "+0"); below 0 the negative face and the
// number's own minus sign. Each refresh of the face tweens the shown face's texture
// offset (on that face renderer's own material copy) toward its sign's rest value,
// at one offset unit per second.
//
// Deactivation happens once: the collider goes off, the gate folds flat on its Y
// scale over 0.4 s and its object is destroyed at the end of the fold. With effects
// it also bursts into particles one unit above itself, vibrates (medium) and plays
// the game controller's positive or negative gate sound; the burst is a copy kept
// since creation on a shelf under the gate (TemplatePool), so the deactivation
// copies no tree. Both faces' material copies are made on creation too, so a
// face first shown in play copies no material. A gate whose parent holds
// a DoubleGateManager then folds its siblings away without effects; each sibling
// reports back to the group, and those calls end at once because a deactivated
// gate ignores further deactivation.
//
// Per-level scaling (shouldIncreaseAmountPerLevel): on creation the amount becomes
// amount + amount x (stored "Level" / numOfIncreasePerLevel, whole-number division)
// x increasePerLevelMultiplier, so a negative amount grows away from zero as a
// positive one does. A numOfIncreasePerLevel below 1 cannot divide the level: the
// gate logs an error naming it and keeps its amount.
//
// editOnEditor is kept in scene files for the level designers, but the game never
// runs inside an editor, so nothing in the running game reads it: amounts edited
// in a scene file show from the gate's creation step on.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/helper/TemplatePool.h"
#include "game/runner/gate/GateBuffType.h"

namespace game {

class DoubleGateManager;

// Abstract (no ENGINE_COMPONENT of its own): scene files place the concrete gates.
class GateController : public engine::Component {
  public:
    // Horizontal texture offset the positive face rests at.
    static constexpr float kPositiveFill = -0.33f;
    // Horizontal texture offset the negative face rests at.
    static constexpr float kNegativeFill = 0.16f;

    // ==== Tuning fields ====
    bool editOnEditor = false;  // editor preview switch; the running game never reads it
    GateBuffType currentGateBuffType = GateBuffType::DrawRate;  // the buff kind
    float BuffAmount = 0.0f;  // signed amount [-20, 25]; 0 and above count as positive
    bool shouldIncreaseAmountPerLevel = false;  // scale the amount by the level on creation
    int numOfIncreasePerLevel = 4;              // levels per scaling step [4, 10]
    float increasePerLevelMultiplier = 1.0f;    // weight of one scaling step [1, 5]
    engine::Ref<engine::TextMesh> GateText;     // the face text; may be left unassigned
    std::shared_ptr<engine::Material> GatePositiveMaterial;  // held for the designers; unread
    std::shared_ptr<engine::Material> GateNegativeMaterial;  // held for the designers; unread
    std::shared_ptr<engine::Material> GatePositiveGradientMaterial;  // gradient strip, 0 or more
    std::shared_ptr<engine::Material> GateNegativeGradientMaterial;  // gradient strip, below 0
    engine::Ref<engine::SceneObject> PositiveModel;                  // face shown at 0 or more
    engine::Ref<engine::SceneObject> NegativeModel;                  // face shown below 0
    engine::Ref<engine::MeshRenderer> GradientMeshRenderer;          // the gradient strip
    engine::Ref<engine::SceneObject> GateParticle;  // template of the burst on deactivation

    // Fields of scene files, named as the members above.
    template <class T>
    static void describe(engine::FieldTable<T>& f) {
        f.field("editOnEditor", &GateController::editOnEditor);
        f.field("currentGateBuffType", &GateController::currentGateBuffType);
        f.field("BuffAmount", &GateController::BuffAmount);
        f.field("shouldIncreaseAmountPerLevel", &GateController::shouldIncreaseAmountPerLevel);
        f.field("numOfIncreasePerLevel", &GateController::numOfIncreasePerLevel);
        f.field("increasePerLevelMultiplier", &GateController::increasePerLevelMultiplier);
        f.field("GateText", &GateController::GateText);
        f.field("GatePositiveMaterial", &GateController::GatePositiveMaterial);
        f.field("GateNegativeMaterial", &GateController::GateNegativeMaterial);
        f.field("GatePositiveGradientMaterial", &GateController::GatePositiveGradientMaterial);
        f.field("GateNegativeGradientMaterial", &GateController::GateNegativeGradientMaterial);
        f.field("PositiveModel", &GateController::PositiveModel);
        f.field("NegativeModel", &GateController::NegativeModel);
        f.field("GradientMeshRenderer", &GateController::GradientMeshRenderer);
        f.field("GateParticle", &GateController::GateParticle);
    }

    // ==== Queries (player contact) ====
    // True once DeactivateGate has run.
    bool IsDeactivated() const;
    // The signed amount.
    float GetBuffAmount() const;
    // The buff kind.
    GateBuffType GetGateBuffType() const;

    // ==== Operations ====
    // A hit by a thrown gun: bounces the gate and adds `amount`.
    virtual void BuffGateAmount(float amount);
    // Timed raise: adds `amount` once `cooldown` seconds have gathered, else gathers
    // this frame's time. No bounce.
    void BuffGateAmount(float cooldown, float amount);
    // Takes the gate off the track (once); effects: particles, vibration, sound.
    virtual void DeactivateGate(bool shouldShowEffects);

    // The display name of a buff kind's name: a space before each capital
    // ("DrawRate" gives "Draw Rate").
    static std::string ParseGateBuffName(const std::string& curGateName);
    // The name of a buff kind as written in code ("FireRate").
    static std::string BuffTypeName(GateBuffType type);

  protected:
    // The creation step: double-gate group, start scale, face text, per-level scaling.
    void onCreate() override;

    // Refreshes the face text, then the face model.
    virtual void AssignGateText();
    // Shows the face of the amount's sign and its gradient strip.
    virtual void AssignGateModel();
    // Tweens `gateModel`'s horizontal texture offset toward `targetValue`.
    void FillGate(engine::SceneObject* gateModel, float targetValue);
    // Shows or hides an optional part of the gate (a face, a layer, a slider holder).
    static void SetShown(const engine::Ref<engine::SceneObject>& part, bool shown);

    // ==== Run-time state ====
    engine::Vec3 startScale;  // local scale at creation; every bounce starts from it

  private:
    // Applies the per-level scaling to BuffAmount.
    void IncreaseGateAmountPerLevel(int level, float multiplier);
    // The game controller's positive gate sound on its audio source.
    void PlayPositiveSound();
    // The game controller's negative gate sound on its audio source.
    void PlayNegativeSound();
    // Plays the positive or negative gate sound on the controller's source; logs
    // what is missing.
    void PlayGateSound(bool positive);
    // Keeps the burst's copy and both faces' own material copies from creation on.
    void PrepareDeactivation();

    TemplatePool burst;                                // of GateParticle, from creation
    float gateAmountTimer = 0.0f;                      // seconds gathered by the timed raise
    bool isDeactivated = false;                        // set once by DeactivateGate
    bool isDoubleGate = false;                         // the parent holds a DoubleGateManager
    engine::Ref<DoubleGateManager> doubleGateManager;  // that parent's group
};

}  // namespace game
