/*
 * Counts hits towards a maximum and shows the progress on an optional slider and an optional
 * number. The first frame hides the holders of unused displays and writes the starting number.
 * Each accepted hit then raises the count, bounces the object and passes the new count to both
 * displays, which do nothing when their flag is off.
 */
#include "game/runner/StackableController.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/helper/MorrowExtensions.h"

namespace game {

void StackableController::describe(engine::FieldTable<StackableController>& f) {
    f.field("isSliderActive", &StackableController::isSliderActive);
    f.field("isTextActive", &StackableController::isTextActive);
    f.field("maxStackCount", &StackableController::maxStackCount);
    f.field("currentStackCount", &StackableController::currentStackCount);
    f.field("sliderParent", &StackableController::sliderParent);
    f.field("textParent", &StackableController::textParent);
    f.field("slider", &StackableController::slider);
    f.field("text", &StackableController::text);
}

void StackableController::onFirstFrame() {
    // Read once, because a reading taken during a bounce would make the enlarged scale the new
    // base.
    startScale = transform().localScale();
    if (!isSliderActive) {
        if (engine::SceneObject* holder = sliderParent.get()) {
            holder->setActive(false);
        }
    }
    if (!isTextActive) {
        if (engine::SceneObject* holder = textParent.get()) {
            holder->setActive(false);
        }
        return;
    }
    SetText(currentStackCount);
}

void StackableController::Stack(float damageAmount) {
    // With a starting count of 0 or more, this also keeps a maximum of 0 from reaching the
    // division below.
    if (currentStackCount >= maxStackCount) {
        return;
    }
    currentStackCount += damageAmount;
    Bounce();
    // With a maximum of 5, a hit that raises the count from 1 to 2 sends the fill towards 0.4.
    SetSlider(currentStackCount / maxStackCount, kSliderDuration, true);
    SetText(currentStackCount);
}

void StackableController::Bounce() {
    MW_Bounce(transform(), startScale, kBounceDuration, kBounceFactor);
}

void StackableController::SetSlider(float fillAmount, float duration, bool shouldDeactiveWhenFull) {
    if (!isSliderActive) {
        return;
    }
    engine::Image* image = slider.get();
    if (image == nullptr) {
        world().log().error("StackableController: the slider is used but not assigned",
                            object().name());
        return;
    }
    engine::Tweens& tweens = world().tweens();
    // A hit can arrive before the last tween ends; two tweens would fight over the same fill.
    tweens.kill(*image);
    engine::Ref<engine::Image> target(image);
    tweens
        .to(
            *image, [target] { return target->fillAmount(); },
            [target](float v) { target->setFillAmount(v); }, fillAmount, duration)
        .onComplete([target, shouldDeactiveWhenFull] {
            engine::Image* done = target.get();
            // Partial fills complete here too, so the holder is hidden only when the fill is
            // exactly 1.
            if (done == nullptr || !shouldDeactiveWhenFull || done->fillAmount() != 1.0f) {
                return;
            }
            // This hides the image's direct parent, which is found without consulting
            // sliderParent.
            if (engine::Transform* holder = done->transform().parent()) {
                holder->object().setActive(false);
            }
        });
}

void StackableController::SetText(float amount) {
    if (!isTextActive) {
        return;
    }
    if (engine::TextMesh* label = text.get()) {
        label->setText(MW_ConvertNumberToString(amount) + "/" +
                       MW_ConvertNumberToString(maxStackCount));
        return;
    }
    world().log().error("StackableController: the number is used but its text is not assigned",
                        object().name());
}

}  // namespace game
