/*
 * Keeps the health of one glass pane, shows its damage and finally turns it into flying shards.
 * The first frame records the start values, readies disabled bodies on inactive shards and looks
 * up the gate. From then on BreakGate drives the rest: it swaps the whole pane for the cracked
 * one, lowers the health, passes the damage on, then either shows a crack material or runs the
 * shatter. The shatter empties brokenParts and enables only the bodies listed in idleBodies. The
 * cracked and shattered flags let BreakGate do the swap and the shatter once each.
 */
#include "game/gameplay/gates/GlassController.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/GameController.h"
#include "game/gameplay/gates/LayerGateController.h"
#include "game/helper/LogLine.h"
#include "game/helper/MorrowExtensions.h"

namespace game {

namespace {

// The share of the start health one health step is.
constexpr float kStepShare = 0.25f;
// A shard's push: whole numbers drawn from [min, max) on each axis.
constexpr int kShardForceXMin = -40;
constexpr int kShardForceXMax = 40;
constexpr int kShardForceYMin = 30;
constexpr int kShardForceYMax = 40;
// Both ends are negative, so every shard is pushed towards -z.
constexpr int kShardForceZMin = -200;
constexpr int kShardForceZMax = -50;

// Cuts towards zero: 7.5 gives 7, while 0.9 and -0.5 both give 0. BreakGate relies on this, since
// health left below 1 already counts as used up.
int Truncated(float value) {
    return static_cast<int>(value);
}

}  // namespace

void GlassController::describe(engine::FieldTable<GlassController>& f) {
    f.field("crackedMaterials", &GlassController::crackedMaterials);
    f.field("crackedGlassBase", &GlassController::crackedGlassBase);
    f.field("unbrokenGlassBase", &GlassController::unbrokenGlassBase);
    f.field("brokenTexture", &GlassController::brokenTexture);
    f.field("brokenParts", &GlassController::brokenParts);
    f.field("glassHealth", &GlassController::glassHealth);
}

// ==== Start-up ====

void GlassController::onCreate() {
    // A wrong tag is only logged; the pane goes on working for any caller that reaches BreakGate.
    if (!object().compareTag(kTag)) {
        Report("is tagged \"" + object().tag() + "\"; thrown guns only find it tagged \"Glass\"");
    }
}

void GlassController::onFirstFrame() {
    initialGlassHealt = glassHealth;
    // The thresholds in StageAt come from these start values, not from glassHealth, which falls
    // with each hit.
    glassProcessStepsize = glassHealth * kStepShare;
    // Guards the division below. With 20 shards and a health of 10 the result is 2 shards per
    // point.
    if (glassHealth > 0.0f) {
        initialBreakablePartStepSize = static_cast<float>(brokenParts.size()) / glassHealth;
    } else {
        Report("glassHealth is 0 or less, so the pane cannot be cracked");
    }
    if (engine::SceneObject* whole = unbrokenGlassBase.get()) {
        whole->setActive(true);
    }
    if (engine::SceneObject* crackedPane = crackedGlassBase.get()) {
        crackedPane->setActive(false);
    }
    // Must follow the hiding of the cracked pane: shards under it count as inactive only from then
    // on, and active shards are passed over.
    AddIdleShardBodies();
    brokenObjectCount = 0.0f;
    engine::Transform* parent = transform().parent();
    engine::Transform* grandParent = parent != nullptr ? parent->parent() : nullptr;
    // The gate is looked up once and kept, so the pane can still reach it after the shatter has
    // detached it.
    if (grandParent != nullptr) {
        gate = grandParent->object().getComponent<LayerGateController>();
    }
    if (!gate) {
        Report("finds no glass gate two levels up, so its hits open no gate");
    }
}

void GlassController::AddIdleShardBodies() {
    idleBodies->reserve(brokenParts.size());
    for (const engine::Ref<engine::SceneObject>& part : brokenParts) {
        engine::SceneObject* shard = part.get();
        // An active shard's body would join the physics world now, not at the shatter.
        if (shard == nullptr || shard->activeInHierarchy() ||
            shard->getComponent<engine::PhysicsBody>() != nullptr) {
            // A shard listed twice is also skipped here the second time, because it already has a
            // body.
            continue;
        }
        auto& body = shard->addComponent<engine::PhysicsBody>();
        body.setEnabled(false);
        idleBodies->emplace_back(body);
    }
}

// ==== Hits ====

void GlassController::BreakGate(float Damage) {
    // The swap comes before the health test, so even a pane that starts with no health changes to
    // its cracked look on the first hit.
    if (!cracked) {
        cracked = true;
        if (engine::SceneObject* whole = unbrokenGlassBase.get()) {
            whole->setActive(false);
        }
        if (engine::SceneObject* crackedPane = crackedGlassBase.get()) {
            crackedPane->setActive(true);
        }
    }
    if (glassHealth <= 0.0f || shattered) {
        return;
    }
    // The full damage is passed on, also the part beyond the health left. With a health of 10 and
    // hits of 4, the health goes 6, 2, -2; the gate receives 4 + 4 + 4, and 1 more from the
    // shatter.
    glassHealth -= Damage;
    PassDamage(Damage);
    const int h = Truncated(glassHealth);
    if (h <= 0) {
        AddForceToMiniParts(true);
        return;
    }
    // Between thresholds the overlay keeps its last material and no sound plays.
    const int stage = StageAt(h);
    if (stage < 0) {
        return;
    }
    if (static_cast<std::size_t>(stage) < crackedMaterials.size()) {
        ChangeMaterials(crackedMaterials[static_cast<std::size_t>(stage)]);
    } else {
        Report("has no crackedMaterials entry for crack stage " + std::to_string(stage) +
               "; give it four");
    }
}

int GlassController::StageAt(int h) const {
    // For a start health of 10 the step is 2.5 and the thresholds are 9, 7, 5 and 2. For a start
    // health of 4 they are 3, 3, 2 and 1: the search returns the first match, so a health of 3
    // shows stage 0 and stage 1 never appears.
    const int thresholds[kCrackStages] = {
        Truncated(initialGlassHealt - 1.0f), Truncated(3.0f * glassProcessStepsize),
        Truncated(2.0f * glassProcessStepsize), Truncated(glassProcessStepsize)};
    for (int stage = 0; stage < kCrackStages; ++stage) {
        if (h == thresholds[stage]) {
            return stage;
        }
    }
    return -1;
}

void GlassController::ChangeMaterials(const std::shared_ptr<engine::Material>& mat) {
    if (engine::SceneObject* overlay = brokenTexture.get()) {
        overlay->setActive(true);
        if (auto* renderer = overlay->getComponent<engine::MeshRenderer>()) {
            renderer->setSharedMaterial(mat);
        } else {
            Report("brokenTexture '" + overlay->name() +
                   "' has no mesh renderer to show the crack");
        }
    }
    // The sound does not depend on the overlay: it plays even if brokenTexture is not set,
    // provided the controller, its sound and its audio source all exist.
    GameController* controller = GameController::instance.get();
    if (controller != nullptr && controller->GlassBreakSound) {
        if (engine::AudioSource* source = controller->audioSource.get()) {
            controller->GlassBreakSound->Play(*source, this);
        }
    }
}

void GlassController::PassDamage(float amount) {
    if (LayerGateController* glassGate = gate.get()) {
        glassGate->LayerGateGetDamage(amount);
    }
}

// ==== Shatter ====

void GlassController::AddForceToMiniParts(bool canBreakAll) {
    if (canBreakAll) {
        shattered = true;
        if (engine::SceneObject* overlay = brokenTexture.get()) {
            overlay->setActive(false);
        }
        brokenObjectCount = static_cast<float>(brokenParts.size());
        PassDamage(1.0f);
        // Once detached, the pane no longer follows its former parents, so hiding one of them does
        // not hide the pane.
        transform().setParent(nullptr, true);
        if (auto* box = object().getComponent<engine::BoxCollider>()) {
            box->setEnabled(false);
        }
    } else {
        brokenObjectCount += initialBreakablePartStepSize;
    }
    LogLine count;
    count << "Broken Object Count: " << MW_ToText(brokenObjectCount);
    count.info(world().log());
    if (brokenObjectCount >= 1.0f) {
        const int count = Truncated(brokenObjectCount);
        // Each pass takes the front entry and erases it, so an empty reference uses up one of the
        // count. In the full shatter the count equals the list size and the list ends empty.
        for (int i = 0; i < count && !brokenParts.empty(); ++i) {
            if (engine::SceneObject* shard = brokenParts.front().get()) {
                LaunchShard(*shard);
            }
            brokenParts.erase(brokenParts.begin());
        }
    }
    brokenObjectCount = 0.0f;
}

void GlassController::LaunchShard(engine::SceneObject& shard) {
    engine::Random& random = world().random();
    // Braces fix the order of the draws as x, y, z, which keeps the result repeatable for a given
    // random sequence.
    const engine::Vec3 force{static_cast<float>(random.range(kShardForceXMin, kShardForceXMax)),
                             static_cast<float>(random.range(kShardForceYMin, kShardForceYMax)),
                             static_cast<float>(random.range(kShardForceZMin, kShardForceZMax))};
    engine::PhysicsBody& body = MW_GetOrAddComponent<engine::PhysicsBody>(shard);
    // Only bodies made by AddIdleShardBodies are enabled. A body the shard brought along keeps the
    // enabled state it had.
    if (std::find(idleBodies->begin(), idleBodies->end(), engine::Ref<engine::PhysicsBody>(body)) !=
        idleBodies->end()) {
        body.setEnabled(true);
    }
    body.addForce(force);
}

void GlassController::Report(const std::string& message) {
    world().log().error("GlassController on '" + object().name() + "': " + message,
                        object().name());
}

}  // namespace game
