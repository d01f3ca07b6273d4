/*
 * Counts the damage a coin stub has taken and bursts its stacks as that damage grows. onFirstFrame
 * fixes the stack count and the final health, on which the later sums depend. Each hit then runs
 * through GetStubDamage: sound and squash first, then UpdateCounts, whose before and after counts
 * decide between punching the next stack and bursting one or more. BurstStacks moves armature and
 * index along with the stacks, so the next hit's punches land on what remains.
 */
#include "game/gameplay/StubManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/helper/MorrowExtensions.h"

namespace game {

namespace {

// The squash of a hit: the armature's and a stack's punch, and the blend shape's
// way to full weight and back.
constexpr engine::Vec3 kArmaturePunch{0.5f, 0.0f, 0.5f};
constexpr engine::Vec3 kStackPunch{0.5f, 0.5f, 0.5f};
constexpr float kPunchTime = 0.25f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;
// The way to full weight and the way back take this long each, together 0.25 s, as long as the
// punch.
constexpr float kSquashHalfTime = 0.125f;
constexpr int kSquashChild = 1;
// Seconds before a burst coin is banked.
constexpr float kCoinDelay = 1.0f;

}  // namespace

void StubManager::describe(engine::FieldTable<StubManager>& f) {
    f.field("StubParent", &StubManager::StubParent);
    f.field("armature", &StubManager::armature);
    f.field("particle", &StubManager::particle);
    f.field("textMesh", &StubManager::textMesh);
    f.field("health", &StubManager::health);
}

float StubManager::CoinAmount(engine::World& world) {
    return GameController::IncomeMultiplier(world.store().getInt("IncomeLevel", 1));
}

// ==== Start-up ====

void StubManager::onFirstFrame() {
    if (engine::SceneObject* stacks = StubParent.get()) {
        totalChildCount = static_cast<float>(stacks->transform().childCount());
    } else {
        Report("no StubParent is set, so the stub has no coin stacks to burst");
    }
    // The division is between integers, so part steps add nothing: level 14 gives 14 / 5 = 2 steps
    // and 4 more health, level 4 gives none. It must come before the text is written, which shows
    // the raised value.
    health += static_cast<float>(world().store().getInt(Data::Level, 0) / 5) * kHealthPerFiveLevels;
    if (health <= 0.0f) {
        Report("health is 0 or less, so the first hit bursts every stack");
    }
    if (engine::TextMesh* text = textMesh.get()) {
        text->setText(MW_ToTextF0(health));
    }
}

// ==== Hits ====

void StubManager::GetStubDamage(float amount) {
    // Squash comes before any burst because BurstStacks changes armature; the punch thus goes to
    // the part that was current when the gun hit. UpdateCounts must precede the comparison, which
    // reads the counts it sets.
    PlayHitSound();
    Squash();
    UpdateCounts(amount);
    // Equal counts mean that the hit crossed no health step, or that no stack is left.
    if (pastChildCount == currentChildCount) {
        PunchNextStack();
    } else {
        BurstStacks();
    }
    ShowHealth();
}

void StubManager::PlayHitSound() {
    GameController* controller = GameController::instance.get();
    engine::AudioSource* source = object().getComponent<engine::AudioSource>();
    if (controller == nullptr || source == nullptr) {
        Report("needs a game controller and its own audio source to play the stub sound");
        return;
    }
    if (controller->CoinStubSound) {
        controller->CoinStubSound->Play(*source, this);
    }
}

void StubManager::Squash() {
    if (engine::SceneObject* punched = armature.get()) {
        world().tweens().punchScale(punched->transform(), kArmaturePunch, kPunchTime, kPunchVibrato,
                                    kPunchElasticity);
    }
    if (transform().childCount() <= static_cast<std::size_t>(kSquashChild)) {
        return;
    }
    auto* mesh = transform()
                     .child(static_cast<std::size_t>(kSquashChild))
                     .object()
                     .getComponent<engine::SkinnedMeshRenderer>();
    if (mesh == nullptr) {
        return;
    }
    // The way back starts from a callback after the first half, when the mesh may be gone, so a
    // Ref is captured and tested there.
    const engine::Ref<engine::SkinnedMeshRenderer> squashed(mesh);
    MW_SetBlendShapeWeight(*mesh, 0, engine::SkinnedMeshRenderer::kFullWeight, kSquashHalfTime)
        .onComplete([squashed] {
            if (engine::SkinnedMeshRenderer* m = squashed.get()) {
                MW_SetBlendShapeWeight(*m, 0, 0.0f, kSquashHalfTime);
            }
        });
}

float StubManager::Fraction() const {
    // Keeps the division below from a zero divisor. The fraction jumps from 0 to 1 with the first
    // damage, which bursts all the stacks at once.
    if (health <= 0.0f) {
        return currentHealth > 0.0f ? 1.0f : 0.0f;
    }
    return std::clamp(currentHealth / health, 0.0f, 1.0f);
}

// The old fraction is taken before the damage is added, the new one after. The casts drop the part
// stack: with 4 stacks and health 10, a first hit of 6 moves the fraction from 0 to 0.6 and the
// count from 0 to 2 (2.4 cut down), so stacks 0 and 1 burst.
void StubManager::UpdateCounts(float amount) {
    pastPercentage = Fraction();
    currentHealth += amount;
    percentage = Fraction();
    pastChildCount = static_cast<int>(totalChildCount * pastPercentage);
    currentChildCount = static_cast<int>(totalChildCount * percentage);
}

void StubManager::PunchNextStack() {
    engine::SceneObject* stacks = StubParent.get();
    // Once the last stack has burst, index equals the number of children and there is nothing to
    // punch.
    if (stacks == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= stacks->transform().childCount()) {
        return;
    }
    world().tweens().punchScale(stacks->transform().child(static_cast<std::size_t>(index)),
                                kStackPunch, kPunchTime, kPunchVibrato, kPunchElasticity);
}

void StubManager::BurstStacks() {
    engine::SceneObject* stacks = StubParent.get();
    // Stacks are found by their child number, so a burst stack has to keep its place under
    // StubParent; removing one would shift those after it and a later hit would pick the wrong
    // stack.
    for (int i = pastChildCount; i < currentChildCount; ++i) {
        if (stacks != nullptr && static_cast<std::size_t>(i) < stacks->transform().childCount()) {
            BurstStack(stacks->transform().child(static_cast<std::size_t>(i)).object());
        }
        // The climb and the index advance even when the stack is missing, which keeps both in step
        // with currentChildCount.
        ClimbArmature();
        ++index;
    }
    // Plays once for the hit, however many stacks it burst.
    if (engine::ParticleEffect* effect = particle.get()) {
        effect->play();
    }
}

void StubManager::BurstStack(engine::SceneObject& stack) {
    GameController* controller = GameController::instance.get();
    if (controller == nullptr) {
        Report("no game controller to pay the coins of stack '" + stack.name() + "'");
    }
    // Read at the burst, so an income level raised during play counts for stacks that burst
    // afterwards.
    const float amount = CoinAmount(world());
    const engine::Transform& coins = stack.transform();
    for (std::size_t c = 0; c < coins.childCount(); ++c) {
        engine::SceneObject& coin = coins.child(c).object();
        // Without a controller the coins still fly off, but pay nothing.
        if (controller != nullptr) {
            controller->Collect(&coin, amount, kCoinDelay, true, true);
        }
        if (auto* body = coin.getComponent<engine::PhysicsBody>()) {
            body->setKinematic(false);
            body->setUseGravity(true);
            body->setVelocity(coin.transform().forward() * kCoinBurstSpeed);
        }
        if (auto* box = coin.getComponent<engine::BoxCollider>()) {
            box->setEnabled(true);
        }
    }
}

void StubManager::ClimbArmature() {
    engine::SceneObject* punched = armature.get();
    if (punched == nullptr) {
        return;
    }
    // At the top of the hierarchy there is no parent, and armature stays on the last object
    // reached.
    if (engine::Transform* parent = punched->transform().parent()) {
        armature = &parent->object();
    }
}

void StubManager::ShowHealth() {
    if (engine::TextMesh* text = textMesh.get()) {
        // Damage beyond the health shows as 0: health 10 with 13 taken gives -3, raised to 0.
        text->setText(MW_ToTextF0(std::max(0.0f, std::min(health - currentHealth, health))));
    }
}

void StubManager::Report(const std::string& message) {
    world().log().error("StubManager on '" + object().name() + "': " + message, object().name());
}

}  // namespace game
