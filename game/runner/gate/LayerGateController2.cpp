#include "game/runner/gate/LayerGateController2.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/helper/MorrowExtensions.h"

namespace game {

namespace {

// The covered hit's bounce: seconds in all, and the scale factor at its peak.
constexpr float kCoveredBounceTime = 0.1f;
constexpr float kCoveredBounceFactor = 1.1f;
// Seconds the slider takes to reach a new step.
constexpr float kSliderStepTime = 0.25f;
// What an open gate's hit adds, whatever the gun's damage.
constexpr float kOpenHitAmount = 1.0f;

}  // namespace

void LayerGateController2::describe(engine::FieldTable<LayerGateController2>& f) {
    GateController::describe(f);
    f.field("layerMaterial", &LayerGateController2::layerMaterial);
    f.field("layerGradientMaterial", &LayerGateController2::layerGradientMaterial);
    f.field("layerModel", &LayerGateController2::layerModel);
    f.field("layerStepCount", &LayerGateController2::layerStepCount);
    f.field("isSliderActive", &LayerGateController2::isSliderActive);
    f.field("sliderParent", &LayerGateController2::sliderParent);
    f.field("slider", &LayerGateController2::slider);
}

// ==== Creation ====

void LayerGateController2::onCreate() {
    // The slider divides by the step count: fewer than one step would fill it with
    // nonsense (or a division by zero).
    if (!(layerStepCount >= 1.0f)) {
        world().log().error("LayerGateController2 on '" + object().name() +
                                "': layerStepCount must be at least 1 (it is " +
                                MW_ToText(layerStepCount) + "); using 1",
                            object().name());
        layerStepCount = 1.0f;
    }
    currentStepCount = layerStepCount;
    GateController::onCreate();
    if (isSliderActive) {
        SetShown(sliderParent, true);
    }
}

// ==== Hits and deactivation ====

void LayerGateController2::BuffGateAmount(float amount) {
    (void)amount;  // every hit counts one, whatever the gun's damage
    if (IsCovered()) {
        MW_Bounce(transform(), startScale, kCoveredBounceTime, kCoveredBounceFactor);
        currentStepCount -= 1.0f;
        AssignGateText();
        return;
    }
    GateController::BuffGateAmount(kOpenHitAmount);
}

void LayerGateController2::DeactivateGate(bool shouldShowEffects) {
    if (IsCovered()) {
        MW_Print(world(), "gate layer is active so gate could not be collected");
        return;
    }
    GateController::DeactivateGate(shouldShowEffects);
}

// ==== Face ====

void LayerGateController2::AssignGateText() {
    SetSlider(1.0f - currentStepCount / layerStepCount, kSliderStepTime, true);
    if (!IsCovered()) {
        GateController::AssignGateText();
        return;
    }
    if (engine::TextMesh* text = GateText.get()) {
        text->setText(kCoveredText);
    }
    AssignGateModel();
}

void LayerGateController2::AssignGateModel() {
    if (!IsCovered()) {
        SetShown(layerModel, false);
        GateController::AssignGateModel();
        return;
    }
    SetShown(PositiveModel, false);
    SetShown(NegativeModel, false);
    SetShown(layerModel, true);
    if (engine::MeshRenderer* strip = GradientMeshRenderer.get()) {
        strip->setSharedMaterial(layerGradientMaterial);
    }
    if (engine::SceneObject* layer = layerModel.get()) {
        if (engine::Renderer* renderer = layer->getComponent<engine::Renderer>()) {
            renderer->setSharedMaterial(layerMaterial);
        }
    }
}

// ==== Slider ====

void LayerGateController2::SetSlider(float fillAmount, float duration,
                                     bool shouldDeactiveWhenFull) {
    if (!isSliderActive) {
        SetShown(sliderParent, false);
        return;
    }
    engine::Image* bar = slider.get();
    if (bar == nullptr) {
        world().log().error("LayerGateController2 on '" + object().name() +
                                "': isSliderActive is on but no slider is set",
                            object().name());
        return;
    }
    engine::Tweens& tweens = world().tweens();
    tweens.kill(*bar);
    const engine::Ref<engine::Image> barRef = bar;
    const engine::Ref<engine::SceneObject> holder = sliderParent;
    // The tween targets the bar, so neither the setter nor the completion step runs
    // once it is gone.
    tweens
        .to(
            *bar, [bar] { return bar->fillAmount(); },
            [bar](float value) { bar->setFillAmount(value); }, fillAmount, duration)
        .onComplete([barRef, holder, shouldDeactiveWhenFull] {
            if (shouldDeactiveWhenFull && barRef && barRef->fillAmount() == 1.0f) {
                SetShown(holder, false);
            }
        });
}

}  // namespace game
