/*
 * Presents a won level: labels, buttons and a bar that fills towards the next unlockable picture.
 * Show runs FillProgressSlider before raising its event, so listeners find any unlock already
 * stored. That method works out the picture and fill from the stored level and picture index, then
 * FillRoutine animates the bar from the previous level's fill. unlockedLevel links repeated shows
 * of one level, so the picture index moves on once.
 */
#include "game/ui/LevelCompletedPanel.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/helper/MorrowExtensions.h"
#include "game/ui/FillReveal.h"
#include "game/ui/PanelManager.h"
#include "game/ui/SettingsPanel.h"

namespace game {

namespace {

// The first child's component T of `object`, or null.
template <class T>
T* firstChildComponent(engine::SceneObject& object) {
    if (object.transform().childCount() == 0) {
        return nullptr;
    }
    return object.transform().child(0).object().getComponent<T>();
}

}  // namespace

// The strings are the keys by which scene data finds these members, so renaming one means changing
// the scene files too. unlockedLevel is left out because it is run-time state.
void LevelCompletedPanel::describe(engine::FieldTable<LevelCompletedPanel>& f) {
    f.field("level", &LevelCompletedPanel::level);
    f.field("levelText", &LevelCompletedPanel::levelText);
    f.field("nextLevelButton", &LevelCompletedPanel::nextLevelButton);
    f.field("settingsButton", &LevelCompletedPanel::settingsButton);
    f.field("retryButton", &LevelCompletedPanel::retryButton);
    f.field("progressSlider", &LevelCompletedPanel::progressSlider);
    f.field("progressSliderImages", &LevelCompletedPanel::progressSliderImages);
    f.field("openLevelEndProgressSlider", &LevelCompletedPanel::openLevelEndProgressSlider);
    f.field("collectable", &LevelCompletedPanel::collectable);
    f.field("collectableText", &LevelCompletedPanel::collectableText);
    f.field("activateCollectable", &LevelCompletedPanel::activateCollectable);
    f.field("activateSettingButton", &LevelCompletedPanel::activateSettingButton);
    f.field("activateShowLevelText", &LevelCompletedPanel::activateShowLevelText);
    f.field("activateRetryButtonOnEditor", &LevelCompletedPanel::activateRetryButtonOnEditor);
}

// ==== Panel ====

void LevelCompletedPanel::Initialize() {
    for (FillReveal* reveal : object().getComponentsInChildren<FillReveal>(true)) {
        reveal->ReserveParts();
    }
    if (engine::Button* settings = settingsButton.get()) {
        settings->onClick().add(this, &LevelCompletedPanel::SettingsButtonClicked);
    }
    if (engine::Button* next = nextLevelButton.get()) {
        next->onClick().add(this, &LevelCompletedPanel::NextLevelButtonPressed);
    }
}

void LevelCompletedPanel::onEnable() {
    // Paired with onDisable: the event is static, and a handler left behind would be called on a
    // panel that is disabled or gone.
    GameController::OnTotalMoneyChanged.add(this, &LevelCompletedPanel::SetCollectableText);
}

void LevelCompletedPanel::onDisable() {
    GameController::OnTotalMoneyChanged.remove(this, &LevelCompletedPanel::SetCollectableText);
}

void LevelCompletedPanel::Show() {
    Panel::Show();
    if (openLevelEndProgressSlider) {
        FillProgressSlider(kLevelsPerPicture);
    } else {
        SetActive(progressSlider, false);
    }
    OnLevelCompletedPanelShown.raise();
    ShowMoneyLabel(collectable, collectableText, activateCollectable);
    ShowLevelLabel(level, levelText, activateShowLevelText);
    SetActive(settingsButton, activateSettingButton);
}

void LevelCompletedPanel::Hide() {
    Panel::Hide();
    OnLevelCompletedPanelHide.raise();
}

// ==== Buttons and labels ====

void LevelCompletedPanel::NextLevelButtonPressed() {
    OnNextLevelButtonPressed.raise();
}

void LevelCompletedPanel::SettingsButtonClicked() {
    PanelManager::ShowPanel<SettingsPanel>(true, true);
    OnSettingsButtonPressed.raise();
}

void LevelCompletedPanel::SetCollectableText() {
    WriteMoney(collectableText);
}

// ==== Unlock progress bar ====

void LevelCompletedPanel::FillProgressSlider(float perLevel) {
    engine::SceneObject* slider = progressSlider.get();
    if (slider == nullptr) {
        return;
    }
    engine::SettingsStore& store = world().store();
    const int levelNumber = store.getInt(Data::Level, 1);
    const int next = store.getInt(Data::CurrentCharacter, 0);
    // A later show of the same completed level replays the picture it unlocked.
    const bool replay = unlockedLevel == levelNumber && next > 0;
    // Winning level 3 with index 0 shows picture 0 and stores index 1. When the panel is shown
    // again the index reads 1, and stepping back gives picture 0 once more. The check for next
    // above 0 keeps this from reaching -1.
    const int picture = replay ? next - 1 : next;
    // Once every picture is unlocked, or if none are set, the bar is hidden and no further unlock
    // is stored.
    if (picture >= static_cast<int>(progressSliderImages.size())) {
        slider->setActive(false);
        return;
    }
    const float step = 1.0f / perLevel;
    // The remainder places the level within its group of three: level 4 gives 1/3, level 5 gives
    // 2/3, and level 6 gives 0, which stands for a full bar and becomes 1 below. Comparing with 0
    // is exact because both operands are whole numbers; perLevel must not be 0.
    float target = step * std::fmod(static_cast<float>(levelNumber), perLevel);
    if (target == 0.0f) {
        target = 1.0f;
    }
    engine::Image* bar = firstChildComponent<engine::Image>(*slider);
    if (bar == nullptr) {
        world().log().error(
            "LevelCompletedPanel: progressSlider's first child carries no Image; give it the "
            "bar image (with the percentage text as its first child)",
            object().name());
        return;
    }
    // Starts where the previous level's bar ended: level 5 grows from 1/3 to 2/3.
    bar->setFillAmount(target - step);
    bar->setSprite(progressSliderImages[static_cast<std::size_t>(picture)]);
    engine::Text* percent = firstChildComponent<engine::Text>(bar->object());
    if (target < 1.0f) {
        if (percent != nullptr) {
            std::string shown = "%";
            // The cast truncates, so the two partial fills read "%33" and "%66". The text shows
            // the target at once, while the bar is still growing.
            shown += std::to_string(static_cast<int>(target * 100.0f));
            percent->setText(std::move(shown));
        }
    } else {
        if (percent != nullptr) {
            percent->setText("UNLOCKED");
        }
        if (!replay) {
            store.setInt(Data::CurrentCharacter, next + 1);
            // Saved as it is shown: a player who quits on this panel keeps the reward.
            store.flush();
            // Remembered only after a stored unlock, so the next show at this same stored level
            // takes the replay path and skips the store.
            unlockedLevel = levelNumber;
        }
    }
    startRoutine(FillRoutine(bar, target));
}

engine::Routine LevelCompletedPanel::FillRoutine(engine::Ref<engine::Image> bar, float target) {
    // With no bar, current equals the target and the loop never runs.
    float current = bar ? bar->fillAmount() : target;
    while (current < target) {
        // A third of the bar takes 34 steps, about 0.85 seconds. The last step may pass the target
        // by less than one step, for example 0.34 for a target of 1/3.
        current += kFillStep;
        // Resolved again on each pass because the image may be destroyed during the wait.
        engine::Image* image = bar.get();
        if (image == nullptr) {
            co_return;
        }
        image->setFillAmount(current);
        co_await engine::WaitSeconds{kFillStepTime};
    }
}

}  // namespace game
