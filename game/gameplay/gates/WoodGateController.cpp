/*
 * Swings open the planks that a hit on the gate has crossed. The damage step runs the base class
 * first, then the range between the two inherited piece counts is read as plank indexes, and each
 * plank found there hands both halves to the same chain of tweens. All but the first swing starts
 * from completion callbacks, after the hit call has returned.
 */
#include "game/gameplay/gates/WoodGateController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/math/Vec3.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

// The scale a shrinking half ends at.
constexpr float kShrunkScale = 0.001f;

// A rotation about Z alone.
engine::Vec3 AboutZ(float degrees) {
    return {0.0f, 0.0f, degrees};
}

}  // namespace

void WoodGateController::describe(engine::FieldTable<WoodGateController>& f) {
    LayerGateController::describe(f);
    f.field("WoodsParent", &WoodGateController::WoodsParent);
}

void WoodGateController::LayerGateGetDamage(float amount) {
    LayerGateController::LayerGateGetDamage(amount);
    WoodChanger();
}

void WoodGateController::WoodChanger() {
    // Nothing was crossed, so a gate without a WoodsParent logs no error here either.
    if (pastChildCount >= currentChildCount) {
        return;
    }
    engine::SceneObject* planks = WoodsParent.get();
    if (planks == nullptr) {
        world().log().error(
            "WoodGateController on '" + object().name() + "': no WoodsParent is set",
            object().name());
        return;
    }
    const engine::Transform& row = planks->transform();
    // The range is half open: counts of 2 and 5 swing planks 2, 3 and 4.
    for (int piece = pastChildCount; piece < currentChildCount; ++piece) {
        const auto index = static_cast<std::size_t>(piece);
        if (index >= row.childCount()) {
            world().log().error("WoodGateController on '" + object().name() +
                                    "': WoodsParent has no plank " + std::to_string(piece) +
                                    " for totalChildCount",
                                object().name());
            // Every later index is higher still and would be missing too, while a plank without
            // two halves costs only itself.
            return;
        }
        engine::Transform& plank = row.child(index);
        if (plank.childCount() < 2) {
            world().log().error("WoodGateController on '" + object().name() + "': plank " +
                                    std::to_string(piece) + " ('" + plank.object().name() +
                                    "') needs two halves",
                                object().name());
            continue;
        }
        Swing(plank.child(0), 1.0f);
        Swing(plank.child(1), -1.0f);
    }
}

void WoodGateController::Swing(engine::Transform& half, float side) {
    engine::Tweens& tweens = world().tweens();
    engine::Transform* swinging = &half;
    // Each step's tween targets the half, so its completion never runs once it is gone.
    tweens.localRotate(half, AboutZ(side * kSwingOutAngle), kSwingOutTime)
        .onComplete([&tweens, swinging, side] {
            // For half 1 the side of -1 turns 135, 75 and 90 degrees into -135, -75 and -90.
            tweens.localRotate(*swinging, AboutZ(side * kSwingBackAngle), kSwingBackTime)
                .onComplete([&tweens, swinging, side] {
                    tweens.localRotate(*swinging, AboutZ(side * kRestAngle), kRestTime);
                    // Starts together with the last 0.25 s turn and outlasts it, so the half is
                    // hidden about 0.5 + 0.25 + 0.35 = 1.1 s after the hit.
                    tweens.scale(*swinging, kShrunkScale, kShrinkTime).onComplete([swinging] {
                        swinging->object().setActive(false);
                    });
                });
        });
}

}  // namespace game
