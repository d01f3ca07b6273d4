/*
 * Turns amounts into bar fills that play one after another across levels. Two states run side by
 * side: the achieved values are advanced at once when Fill is called, while the slider values
 * follow as each tween ends. Fill splits an amount into steps and queues them, FillSlider plays
 * the front one, and CheckNextValue raises the level and starts the next. Disabling puts an
 * unfinished step back in the queue, and enabling resumes it.
 */
#include "game/ui/SliderController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

SliderController::FillAndAction::FillAndAction(float fillPercentage, float duration,
                                               LevelAction action)
    : fillPercentage(fillPercentage), action(std::move(action)), duration(duration) {}

// ==== Lifecycle ====

void SliderController::onCreate() {
    if (maxLevel <= 0) {
        // Each listed amount leads from one level to the next, so three amounts make four levels,
        // numbered 0 to 3.
        maxLevel = static_cast<int>(neededAmounts.size()) + 1;
    }
    // An amount makes at most a step per level and the part of the next one; a
    // burst of amounts queues a few of those.
    fillSteps.reserve(static_cast<std::size_t>(std::max(maxLevel, 0)) + 1);
    sliderValues.reserve(kQueuedStepsKept);
}

void SliderController::onEnable() {
    // Picks up steps that were queued or put back while disabled; with an empty queue nothing
    // happens.
    if (!isFilling) {
        FillSlider();
    }
}

void SliderController::onDisable() {
    if (!fillArea) {
        return;
    }
    world().tweens().kill(*fillArea);
    if (isFilling) {
        // The step's tween ended without its completion: replay it from its start.
        fillArea->setFillAmount(runningStepStart);
        // A step from 0.25 to 0.5 stopped at 0.4 goes back to 0.25 and to the front of the queue,
        // so its full length is played again and the order is kept.
        sliderValues.push_front(std::move(runningStep));
        runningStep = FillAndAction(0.0f, 0.0f, nullptr);
        // Without this, onEnable and Fill would take the step as still running and never start the
        // queue again.
        isFilling = false;
    }
}

void SliderController::onFirstFrame() {
    ChangeText();
    ChangeImage();
}

// ==== Amounts ====

float SliderController::GetNeededAmount(int level) const {
    // Listed amounts come first; levels beyond the list use the formula.
    if (level >= 0 && static_cast<std::size_t>(level) < neededAmounts.size()) {
        return neededAmounts[static_cast<std::size_t>(level)];
    }
    return CalculateNeededAmount(level);
}

float SliderController::CalculateNeededAmount(int level) const {
    // Summed level by level in single precision, the order the amounts grow in.
    float amount = initialNeededAmount;
    // With an initial amount of 100, increase 50 and increseOfIncrease 10, levels 0 to 3 need 100,
    // 150, 210 and 280.
    for (int l = 1; l <= level; ++l) {
        amount += increase + increseOfIncrease * static_cast<float>(l - 1);
    }
    return amount;
}

void SliderController::Fill(float totalAmount, float time, LevelAction CompleteAction) {
    if (!fillArea) {
        world().log().error("Fill area is null", object().name());
        return;
    }
    if (achievedLevelMax) {
        return;
    }
    // This call also advances the achieved level and percentage, so a second Fill during the
    // animation continues from the amounts already queued. The returned list is a reused member,
    // valid until the next call.
    const std::vector<float>& steps = GetFillPercentages(totalAmount);
    float sum = 0.0f;
    for (float p : steps) {
        sum += p;
    }
    for (float p : steps) {
        // The steps share `time` in proportion to their length (a lone empty step takes none).
        const float duration = sum > 0.0f ? (time / sum) * p : 0.0f;
        // Every step carries its own copy of the action, since one amount may complete several
        // levels. With time 3 and steps of 0.5 and 1, the durations are 1 and 2.
        sliderValues.emplace_back(p, duration, CompleteAction);
    }
    if (!isFilling) {
        FillSlider();
    }
}

const std::vector<float>& SliderController::GetFillPercentages(float totalAmount) {
    std::vector<float>& steps = fillSteps;
    steps.clear();
    // Only the unfilled part of the current level is still needed.
    float need = GetNeededAmount(achievedLevel) * (1.0f - achievedPercentage);
    // With needs of 100 and 150, half of level 0 filled and 125 added, 50 completes level 0 and
    // the other 75 fills half of level 1: steps 0.5 and 0.5. An amount that matches the need
    // exactly completes the level and leaves no extra step.
    while (totalAmount >= need) {
        steps.push_back(1.0f - achievedPercentage);
        totalAmount -= need;
        achievedPercentage = 0.0f;
        ++achievedLevel;
        if (achievedLevel >= maxLevel - 1) {
            // The last level has nothing to fill towards, so the rest of the amount is dropped and
            // later Fill calls return early.
            achievedLevelMax = true;
            break;
        }
        need = GetNeededAmount(achievedLevel);
    }
    if (totalAmount > 0.0f && !achievedLevelMax) {
        const float f = totalAmount / GetNeededAmount(achievedLevel);
        achievedPercentage += f;
        steps.push_back(f);
    }
    return steps;
}

// ==== Playing the steps ====

void SliderController::FillSlider() {
    if (sliderValues.empty()) {
        return;
    }
    if (!fillArea) {
        world().log().error("Fill area is null", object().name());
        return;
    }
    runningStep = std::move(sliderValues.front());
    sliderValues.pop_front();
    isFilling = true;

    engine::Image* image = fillArea.get();
    // Kept so that onDisable can rewind an interrupted step.
    runningStepStart = image->fillAmount();
    // The completion goes through a Ref, so it does nothing once the slider is gone.
    const engine::Ref<SliderController> self(this);
    world()
        .tweens()
        .to(
            *image, [image] { return image->fillAmount(); },
            [image](float v) { image->setFillAmount(v); },
            runningStepStart + runningStep.fillPercentage, runningStep.duration)
        .ease(engine::Ease::Linear)
        .onComplete([self] {
            if (SliderController* slider = self.get()) {
                // Moved into a local first, because CheckNextValue may start the next step, which
                // overwrites runningStep.
                const LevelAction action = std::move(slider->runningStep.action);
                slider->CheckNextValue(slider->fillArea->fillAmount(), action);
            }
        });
}

void SliderController::CheckNextValue(float finalValue, const LevelAction& CompleteAction) {
    isFilling = false;
    // A bar that is not full has finished a partial step: no level is gained and the action is not
    // called.
    if (finalValue < 1.0f) {
        FillSlider();
        return;
    }
    if (!sliderLevelMax) {
        ++sliderLevel;
        // Keeps the achieved level from falling behind the one on screen.
        if (achievedLevel < sliderLevel) {
            achievedLevel = sliderLevel;
        }
        if (sliderLevel < maxLevel - 1) {
            // The bar must be emptied before FillSlider, which reads the image's fill as the start
            // of the next step.
            fillArea->setFillAmount(0.0f);
            FillSlider();
            ChangeText();
            ChangeImage();
        } else {
            if (maximumText) {
                maximumText->object().setActive(true);
            }
            // At the last level the bar stays full and the level texts stay as they were.
            sliderLevelMax = true;
        }
    }
    if (CompleteAction) {
        // The action receives the level just reached, counted from 0, after the next step has
        // started.
        CompleteAction(sliderLevel);
    }
}

// ==== Level texts and pictures ====

void SliderController::ChangeText() {
    if (currentLevelText) {
        // Levels count from 0 but are shown from 1, so level 0 reads 1 and 2.
        currentLevelText->setText(std::to_string(sliderLevel + 1));
    }
    if (nextLevelText) {
        nextLevelText->setText(std::to_string(sliderLevel + 2));
    }
}

void SliderController::ChangeImage() {
    if (currentLevelImage) {
        currentLevelImage->setSprite(spriteOf(sliderLevel));
    }
    if (nextLevelImage) {
        nextLevelImage->setSprite(spriteOf(sliderLevel + 1));
    }
}

std::shared_ptr<engine::Sprite> SliderController::spriteOf(int level) const {
    // With maxLevel 4 the last change happens at level 2 and asks for picture 3 as the next one,
    // so four pictures are enough. A missing one is logged and gives a null sprite.
    if (level < 0 || static_cast<std::size_t>(level) >= imageSprites.size()) {
        world().log().error("SliderController.imageSprites has no picture for level " +
                                std::to_string(level) + "; give it one picture per level up to " +
                                std::to_string(maxLevel - 1),
                            object().name());
        return nullptr;
    }
    return imageSprites[static_cast<std::size_t>(level)];
}

}  // namespace game
