// StubManager: a coin stub on the track, a target built of stacks of coins. Every
// thrown-gun hit squashes it; as the damage it has taken passes each of its health
// steps, whole stacks of coins burst off, bottom stack first, fly forward and are
// paid out.
//
// Design note. The stacks are the children of StubParent, bottom first, and each
// one's children are its coins (kinematic bodies with disabled boxes until they
// burst). The health steps are the layered gate's: with n stacks, stack i bursts
// once the damage fraction reaches (i + 1) / n, so one large hit can burst several
// stacks at once. The punched armature climbs one level up its hierarchy with
// every stack that bursts, so the squash moves to what is left of the stub. An
// empty stub keeps taking hits (sound and squash) and shows 0.
#pragma once

#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class World;
}

namespace game {

class StubManager final : public engine::Component {
    ENGINE_COMPONENT(StubManager)

  public:
    // The scene tag thrown guns find coin stubs by.
    static constexpr const char* kTag = "CoinStub";
    // Health added for every five levels the player has reached.
    static constexpr float kHealthPerFiveLevels = 2.0f;
    // The forward speed of a bursting coin, in units per second.
    static constexpr float kCoinBurstSpeed = 4.0f;

    // ==== Tuning fields ====
    engine::Ref<engine::SceneObject> StubParent;   // children: the coin stacks, bottom first
    engine::Ref<engine::SceneObject> armature;     // punched on every hit; climbs on each burst
    engine::Ref<engine::ParticleEffect> particle;  // plays when stacks burst
    engine::Ref<engine::TextMesh> textMesh;        // the health left, a whole number
    float health = 0.0f;                           // damage that bursts every stack

    // ==== Run-time state ====
    float currentHealth = 0.0f;    // damage received so far (counts up)
    float totalChildCount = 0.0f;  // number of stacks
    float pastPercentage = 0.0f;   // damage fraction before the last hit, in [0, 1]
    float percentage = 0.0f;       // damage fraction after the last hit, in [0, 1]
    int pastChildCount = 0;        // stacks burst before the last hit
    int currentChildCount = 0;     // stacks burst after the last hit
    int index = 0;                 // the next stack to burst

    // Fields of scene files: the tuning fields above.
    static void describe(engine::FieldTable<StubManager>& f);

    // What each coin pays: 1 + 0.2 x ("IncomeLevel" - 1), the level 1 when unset.
    static float CoinAmount(engine::World& world);

    // A thrown gun hit the stub for `amount`: sound, squash, and the stacks whose
    // health steps this hit passes burst and are paid.
    void GetStubDamage(float amount);

  protected:
    // Counts the stacks, raises the health with the saved level, shows it.
    void onFirstFrame() override;

  private:
    // Plays the stub sound on the stub's own audio source.
    void PlayHitSound();
    // The punch of the armature and the squash of the second child's mesh.
    void Squash();
    // Updates the fractions and counts for a hit of `amount`.
    void UpdateCounts(float amount);
    // currentHealth / health clamped to [0, 1]; without health, 1 once it took damage.
    float Fraction() const;
    // Punches the next stack to burst, if any is left.
    void PunchNextStack();
    // Bursts stacks pastChildCount .. currentChildCount - 1, then plays the particle.
    void BurstStacks();
    // Pays every coin of `stack` and sends it flying.
    void BurstStack(engine::SceneObject& stack);
    // Moves the armature one level up its hierarchy.
    void ClimbArmature();
    // Shows the health left, clamped to [0, health].
    void ShowHealth();
    // Logs an error about this stub.
    void Report(const std::string& message);
};

}  // namespace game
