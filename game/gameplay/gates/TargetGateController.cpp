/*
 * Knocks targets off a board as damage crosses whole pieces. Creation gives every direct child of
 * the board a disabled collider and body. Each hit runs the base step for the new piece range,
 * punches the board, then detaches one target per piece, enables its physics, throws it and
 * shrinks it until it is hidden.
 */
#include "game/gameplay/gates/TargetGateController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/helper/LogLine.h"

namespace game {

namespace {

// A knocked-off target's throw: sideways in [-1, 1], back along the track in [-5, -3].
constexpr float kThrowSideMin = -1.0f;
constexpr float kThrowSideMax = 1.0f;
constexpr float kThrowBackMin = -5.0f;
constexpr float kThrowBackMax = -3.0f;
// The scale a shrinking target ends at.
constexpr float kShrunkScale = 0.001f;

// The collider and body a target was given on the gate's creation: its last two
// components, or null when something else came after them.
template <class T>
T* Kept(engine::SceneObject& target, std::size_t fromLast) {
    // Counts from the end: with fromLast 1 this is the last component, with 2 the one before it.
    const auto& components = target.components();
    // The sizes are unsigned, so without this test the subtraction below would wrap round to a
    // huge index.
    if (components.size() < fromLast) {
        return nullptr;
    }
    auto* kept = dynamic_cast<T*>(components[components.size() - fromLast].get());
    // Components added here are disabled until the knock-off, so an enabled one is not taken for
    // the prepared one.
    return kept != nullptr && !kept->enabled() ? kept : nullptr;
}

}  // namespace

void TargetGateController::describe(engine::FieldTable<TargetGateController>& f) {
    LayerGateController::describe(f);
    f.field("TargetsParent", &TargetGateController::TargetsParent);
}

void TargetGateController::onCreate() {
    LayerGateController::onCreate();
    engine::SceneObject* board = TargetsParent.get();
    if (board == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < board->transform().childCount(); ++i) {
        engine::SceneObject& target = board->transform().child(i).object();
        // The order matters: KnockOff looks for the collider second from last and the body last.
        // Both stay disabled while the target hangs on the board.
        target.addComponent<engine::BoxCollider>().setEnabled(false);
        target.addComponent<engine::PhysicsBody>().setEnabled(false);
    }
}

void TargetGateController::LayerGateGetDamage(float amount) {
    // Sets pastChildCount and currentChildCount, which TargetChanger reads below.
    LayerGateController::LayerGateGetDamage(amount);
    engine::SceneObject* board = TargetsParent.get();
    if (board == nullptr) {
        world().log().error(
            "TargetGateController on '" + object().name() + "': no TargetsParent is set",
            object().name());
        return;
    }
    world().tweens().punchPosition(board->transform(), kPunch, kPunchTime, kPunchVibrato,
                                   kPunchElasticity);
    TargetChanger();
}

void TargetGateController::TargetChanger() {
    LogLine counts;
    counts << "pastChildCount" << pastChildCount << "currentChildCount" << currentChildCount;
    counts.info(world().log());
    engine::SceneObject* board = TargetsParent.get();
    if (board == nullptr) {
        return;
    }
    // A hit that crosses no whole piece leaves both counts equal and removes nothing. Counts going
    // from 1 to 3 remove two targets.
    for (int piece = pastChildCount; piece < currentChildCount; ++piece) {
        // Reached when totalChildCount is larger than the number of targets on the board; the
        // remaining pieces are dropped after one log line.
        if (board->transform().childCount() == 0) {
            world().log().error("TargetGateController on '" + object().name() +
                                    "': TargetsParent has no target left for piece " +
                                    std::to_string(piece) + " of totalChildCount",
                                object().name());
            return;
        }
        // Always child 0: KnockOff detaches it, so the next target moves to the front. The piece
        // number serves only for counting and the log.
        KnockOff(board->transform().child(0).object());
    }
}

void TargetGateController::KnockOff(engine::SceneObject& target) {
    // Detaching first takes the target out of the board's child list and keeps the board's punch
    // from moving it.
    target.transform().setParent(nullptr);
    auto* collider = Kept<engine::BoxCollider>(target, 2);
    auto* kept = Kept<engine::PhysicsBody>(target, 1);
    // Both parts are needed. If either is not found in its place, a fresh collider and body are
    // added instead of using half a pair.
    if (collider == nullptr || kept == nullptr) {
        target.addComponent<engine::BoxCollider>();
        kept = &target.addComponent<engine::PhysicsBody>();
    } else {
        collider->setEnabled(true);
        kept->setEnabled(true);
    }
    engine::PhysicsBody& body = *kept;
    // The body has to be non-kinematic with gravity on for the throw: the velocity has no upward
    // part, so the target flies sideways and back while it falls.
    body.setKinematic(false);
    body.setUseGravity(true);
    engine::Random& random = world().random();
    const float side = random.range(kThrowSideMin, kThrowSideMax);
    const float back = random.range(kThrowBackMin, kThrowBackMax);
    body.setVelocity({side, 0.0f, back});
    // The tween runs on this same transform. When it ends the target is deactivated, not
    // destroyed, and stays detached from the board.
    engine::Transform* shrinking = &target.transform();
    world()
        .tweens()
        .scale(target.transform(), kShrunkScale, kShrinkTime)
        .delay(kShrinkDelay)
        .onComplete([shrinking] { shrinking->object().setActive(false); });
}

}  // namespace game
