// SliderController: a levelled progress bar. Callers pour amounts of some currency
// into it (damage into a gun gate, ammo into the hand's evolution, bought hand
// upgrades); the bar fills, empties and refills once per level gained, showing the
// current and next level as numbers and pictures, until the last level.
//
// Design note. Two levels are kept apart. The achieved level moves at once when an
// amount arrives, so the next amount is measured against the right level; the
// slider level is what the bar shows and moves only when a fill reaches full.
// Fill splits an amount into steps (the rest of the current level, one whole bar
// per further level, then the part of the next level) and queues them; the steps
// play one tween at a time, so quick successive amounts never skip or merge a
// level-up. Each step carries its caller's callback, told of every level-up when
// the bar shows it.
//
// Disabling the slider stops the running step without its completion. The step
// goes back to the front of the queue with the bar at the step's start, and the
// enable step plays the queue on, so a slider hidden mid-fill (the hand evolve
// slider moving between the start and gameplay panels) resumes where it was.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/helper/KeptQueue.h"

namespace game {

class SliderController : public engine::Component {
    ENGINE_COMPONENT(SliderController)

  public:
    // The caller's level-up callback; it gets the new shown level.
    using LevelAction = std::function<void(int)>;

    // One fill step of the bar.
    struct FillAndAction {
        float fillPercentage = 0.0f;  // fraction of the bar this step adds (0 to 1)
        LevelAction action;           // the callback of the Fill call this step came from
        float duration = 0.0f;        // seconds the step's animation takes

        // A step adding `fillPercentage` over `duration` seconds, reporting to `action`.
        FillAndAction(float fillPercentage, float duration, LevelAction action);
    };

    // ==== Tuning fields ====
    // Counts up the amount being added; the experience machine drives it, the slider never does.
    engine::Ref<engine::Text> totalIncreaseText;
    engine::Ref<engine::Image> fillArea;  // the bar; its fill amount is the progress in the level
    std::vector<float> neededAmounts;     // explicit amounts completing levels 0, 1, 2 ...
    float initialNeededAmount = 0.0f;     // level 0's amount when the list does not cover it
    float increase = 0.0f;                // growth of the needed amount per level beyond the list
    float increseOfIncrease = 0.0f;       // growth of that growth per level
    int maxLevel = 0;  // number of levels; not positive: the list's length plus 1
    engine::Ref<engine::Text> currentLevelText;  // the shown level, counted from 1 (optional)
    engine::Ref<engine::Text> nextLevelText;     // the level after it (optional)
    std::vector<std::shared_ptr<engine::Sprite>> imageSprites;  // one picture per level
    engine::Ref<engine::Image> currentLevelImage;  // the shown level's picture (optional)
    engine::Ref<engine::Image> nextLevelImage;     // the next level's picture (optional)
    engine::Ref<engine::Text> maximumText;         // shown once the bar shows the last level

    // Fields of scene files, named as the members above.
    template <class T>
    static void describe(engine::FieldTable<T>& f) {
        f.field("totalIncreaseText", &SliderController::totalIncreaseText);
        f.field("fillArea", &SliderController::fillArea);
        f.field("neededAmounts", &SliderController::neededAmounts);
        f.field("initialNeededAmount", &SliderController::initialNeededAmount);
        f.field("increase", &SliderController::increase);
        f.field("increseOfIncrease", &SliderController::increseOfIncrease);
        f.field("maxLevel", &SliderController::maxLevel);
        f.field("currentLevelText", &SliderController::currentLevelText);
        f.field("nextLevelText", &SliderController::nextLevelText);
        f.field("imageSprites", &SliderController::imageSprites);
        f.field("currentLevelImage", &SliderController::currentLevelImage);
        f.field("nextLevelImage", &SliderController::nextLevelImage);
        f.field("maximumText", &SliderController::maximumText);
    }

    // Pours `totalAmount` in, animated over `time` seconds in all; `CompleteAction`
    // is called with the new shown level at every level-up the bar shows.
    void Fill(float totalAmount, float time, LevelAction CompleteAction);
    // The amount that completes `level`: the list's entry, else the growth formula.
    float GetNeededAmount(int level) const;

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;

    // ==== Run-time state ====
    bool isFilling = false;         // a step's tween is running
    bool achievedLevelMax = false;  // the achieved level is the last one; amounts are ignored
    bool sliderLevelMax = false;    // the shown level is the last one
    KeptQueue<FillAndAction> sliderValues;  // pending steps, next first
    int achievedLevel = 0;                  // level reached by the amounts received so far
    int sliderLevel = 0;                    // level the bar shows
    float achievedPercentage = 0.0f;        // part of achievedLevel covered already

    // Splits an amount into step fractions, advancing the achieved level. The list
    // is kept for the next call, which clears it.
    const std::vector<float>& GetFillPercentages(float totalAmount);

  private:
    static constexpr std::size_t kQueuedStepsKept = 16;  // queue room made on creation

    // The growth formula from level 0: each level L adds increase + increseOfIncrease x (L-1).
    float CalculateNeededAmount(int level) const;
    // Plays the next queued step, if any.
    void FillSlider();
    // Ends a step: a partial fill plays on; a full bar shows a level-up.
    void CheckNextValue(float finalValue, const LevelAction& CompleteAction);
    // Level numbers of the shown level and the next one.
    void ChangeText();
    // Pictures of the shown level and the next one.
    void ChangeImage();
    // The picture of `level`, or null (after an error) when the list lacks it.
    std::shared_ptr<engine::Sprite> spriteOf(int level) const;

    // The running step and the bar's fill when it began, to replay it after a disable.
    FillAndAction runningStep{0.0f, 0.0f, nullptr};
    float runningStepStart = 0.0f;
    std::vector<float> fillSteps;  // GetFillPercentages' list, kept from call to call
};

}  // namespace game
