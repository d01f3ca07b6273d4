/*
 * Turns the damage a covered gate receives into a bar fill and opens the gate once the bar is
 * full. Each hit updates the fractions and piece counts, which derived kinds read after the base
 * step, and then starts the bar tween. The end of the tween looks at the latest fraction and, if
 * it is full, schedules the opening.
 */
#include "game/gameplay/gates/LayerGateController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/helper/MorrowExtensions.h"

namespace game {

// ==== Creation ====

void LayerGateController::onCreate() {
    GateController::onCreate();
    CheckCover();
}

// Kept apart from onCreate so that a kind which skips the base creation step can still run the
// checks.
void LayerGateController::CheckCover() {
    if (!(health > 0.0f)) {
        world().log().error("LayerGateController on '" + object().name() +
                                "': health must be above 0 (it is " + MW_ToText(health) +
                                "); the first hit opens the gate",
                            object().name());
    }
    // The negated test also catches NaN, which could not be converted to a piece count in the hit
    // step.
    if (!(totalChildCount >= 0.0f)) {
        world().log().error("LayerGateController on '" + object().name() +
                                "': totalChildCount must be 0 or more (it is " +
                                MW_ToText(totalChildCount) + "); using 0",
                            object().name());
        totalChildCount = 0.0f;
    }
}

// ==== The hit step ====

void LayerGateController::LayerGateGetDamage(float amount) {
    // The old fraction must be taken before the damage is added. With health 10, 5 pieces and 3
    // damage so far, a hit of 4 moves the fraction from 0.3 to 0.7 and the counts from 1 to 3, so
    // pieces 1 and 2 go.
    pastPercentage = Fraction(currentHealth);
    currentHealth += amount;
    percentage = Fraction(currentHealth);
    pastChildCount = static_cast<int>(totalChildCount * pastPercentage);
    currentChildCount = static_cast<int>(totalChildCount * percentage);
    FillBar();
}

float LayerGateController::Fraction(float damage) const {
    if (!(health > 0.0f)) {
        return 1.0f;
    }
    // The clamp makes any damage at or above health exactly 1, which the equality test in
    // OnBarFilled needs.
    return std::clamp(damage / health, 0.0f, 1.0f);
}

void LayerGateController::FillBar() {
    engine::Image* image = bar.get();
    engine::Tweens& tweens = world().tweens();
    if (image == nullptr) {
        // Without a bar the gate still opens on time.
        world().log().error("LayerGateController on '" + object().name() + "': no bar is set",
                            object().name());
        tweens.delayedCall(object(), kBarFillTime, [this] { OnBarFilled(); });
        return;
    }
    // A hit during a running tween replaces it, so two tweens never write the same fill amount.
    tweens.kill(*image);
    const engine::Ref<LayerGateController> self = this;
    // The tween targets the bar; the completion step checks that the gate lives.
    tweens
        .to(
            *image, [image] { return image->fillAmount(); },
            [image](float value) { image->setFillAmount(value); }, percentage, kBarFillTime)
        .onComplete([self] {
            if (self) {
                self->OnBarFilled();
            }
        });
}

void LayerGateController::OnBarFilled() {
    // Reads the newest hit's fraction, not the one this call was started for. Without a bar, calls
    // from several hits can be pending, and an earlier one may already find 1 here; the isOpen
    // test absorbs the extra openings.
    if (percentage != 1.0f) {
        return;
    }
    ChangeGateNormalWithDelay();
    if (engine::Image* image = bar.get()) {
        if (engine::Transform* frame = image->transform().parent()) {
            frame->object().setActive(false);
        }
    }
}

// ==== Opening ====

void LayerGateController::ChangeGateNormalWithDelay() {
    world().tweens().delayedCall(object(), kOpenDelay, [this] { ChangeGateNormal(); });
}

void LayerGateController::ChangeGateNormal() {
    if (isOpen) {
        return;
    }
    isOpen = true;
    object().setTag(kOpenTag);
    if (auto* collider = object().getComponent<engine::BoxCollider>()) {
        collider->setEnabled(false);
    }
    SetShown(layerModel, false);
    SetShown(normalModel, true);
    // The sign comes from the gate under the cover, not from this object, which is a
    // GateController too.
    const GateController* buffGate =
        normalModel ? normalModel->getComponent<GateController>() : nullptr;
    if (buffGate == nullptr) {
        world().log().error("LayerGateController on '" + object().name() +
                                "': normalModel carries no GateController; its face stays as it is",
                            object().name());
        return;
    }
    // A buff of exactly 0 gets the positive face.
    if (buffGate->GetBuffAmount() >= 0.0f) {
        FillGate(PositiveModel.get(), kPositiveFill);
    } else {
        FillGate(NegativeModel.get(), kNegativeFill);
    }
}

}  // namespace game
