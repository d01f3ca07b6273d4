/*
 * Runs the screen a player sees before a level and keeps the hand evolve slider in step with
 * bought upgrades. Initialize wires the widgets, Show applies the scene's flags to them, and the
 * button handlers pass control to other panels through PanelManager. The slider is a field of the
 * gameplay panel: onEnable borrows it and onDisable hands it back. Upgrades reach it by two paths,
 * a replay from the store on the first frame and a pour for each purchase, and both report
 * level-ups through static events.
 */
#include "game/ui/StartPanel.h"

#include <algorithm>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/core/EventController.h"
#include "game/core/GameController.h"
#include "game/helper/MorrowExtensions.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SliderController.h"
#include "game/ui/UpgradeButtonController.h"

namespace game {

namespace {

// Units of hand evolution a bought upgrade pours into the slider, and its seconds.
constexpr float kBoughtUnits = 2.0f;
constexpr float kBoughtFillTime = 0.2f;
// The slider's bounce: how much it grows, and the seconds of each half.
constexpr float kBounceGrowth = 1.2f;
constexpr float kBounceHalfTime = 0.2f;

}  // namespace

void StartPanel::describe(engine::FieldTable<StartPanel>& f) {
    f.field("level", &StartPanel::level);
    f.field("levelText", &StartPanel::levelText);
    f.field("startGameButton", &StartPanel::startGameButton);
    f.field("settingsButton", &StartPanel::settingsButton);
    f.field("collectable", &StartPanel::collectable);
    f.field("collectableText", &StartPanel::collectableText);
    f.field("developerPage", &StartPanel::developerPage);
    f.field("variableManager", &StartPanel::variableManager);
    f.field("activateCollectable", &StartPanel::activateCollectable);
    f.field("activateSettingButton", &StartPanel::activateSettingButton);
    f.field("activateShowLevelText", &StartPanel::activateShowLevelText);
    f.field("activateDeveloperPage", &StartPanel::activateDeveloperPage);
}

// ==== Panel ====

void StartPanel::Initialize() {
    GameController::OnTotalMoneyChanged.add(this, &StartPanel::SetCollectableText);
    if (engine::EventTrigger* start = startGameButton.get()) {
        start->onPointerDown().addOwned(this, [this](engine::Vec2) { StartGameButtonClicked(); });
    }
    if (engine::Button* settings = settingsButton.get()) {
        settings->onClick().add(this, &StartPanel::SettingButtonClicked);
    }
    if (engine::Button* developer = developerPage.get()) {
        developer->onClick().add(this, &StartPanel::ActivateDeveloperPage);
    }
}

// Both events are static and outlive this panel, so a handler left in either one would be called
// on a destroyed object.
void StartPanel::onDestroy() {
    GameController::OnTotalMoneyChanged.remove(this, &StartPanel::SetCollectableText);
    UpgradeButtonController::OnHandLevelIncreaseBought.remove(
        this, &StartPanel::HandleHandLevelUpgradeBought);
}

// OnStartPanelShown is raised before the labels and buttons are refreshed, so its listeners must
// not count on these widgets being up to date.
void StartPanel::Show() {
    Panel::Show();
    OnStartPanelShown.raise();
    ShowMoneyLabel(collectable, collectableText, activateCollectable);
    SetActive(settingsButton, activateSettingButton);
    ShowLevelLabel(level, levelText, activateShowLevelText);
    SetActive(developerPage, activateDeveloperPage);
}

void StartPanel::Hide() {
    Panel::Hide();
    OnStartPanelHide.raise();
}

// Purchases are heard only while the panel is enabled, the same span in which it hosts the slider.
// The removal in onDisable keeps a second enable from subscribing twice and pouring one purchase
// two times.
void StartPanel::onEnable() {
    UpgradeButtonController::OnHandLevelIncreaseBought.add(
        this, &StartPanel::HandleHandLevelUpgradeBought);
    MoveHandEvolveSlider(object());
}

void StartPanel::onDisable() {
    UpgradeButtonController::OnHandLevelIncreaseBought.remove(
        this, &StartPanel::HandleHandLevelUpgradeBought);
    if (GamePlayPanel* gamePlay = PanelManager::GetPanel<GamePlayPanel>()) {
        MoveHandEvolveSlider(gamePlay->object());
    }
}

void StartPanel::onFirstFrame() {
    InitializeHandEvolveSlider();
}

void StartPanel::MoveHandEvolveSlider(engine::SceneObject& home) {
    GamePlayPanel* gamePlay = PanelManager::GetPanel<GamePlayPanel>();
    engine::SceneObject* slider = gamePlay != nullptr ? gamePlay->HandEvolveSlider.get() : nullptr;
    // The slider goes under the first child of its home, so a home without children cannot take
    // it. In that case, and when there is no slider, nothing is moved.
    if (slider == nullptr || home.transform().childCount() == 0) {
        return;
    }
    slider->transform().setParent(&home.transform().child(0), true);
}

// ==== Buttons and labels ====

void StartPanel::StartGameButtonClicked() {
    // The switch comes first, so listeners of OnLevelStarted run after gameplay has been shown.
    // The level reported is the stored one, or 1 when none is stored yet.
    PanelManager::ShowPanel<GamePlayPanel>(false, true);
    EventController::SendLevelStartedEvent(world(), world().store().getInt(Data::Level, 1));
    OnLevelStarted.raise();
}

void StartPanel::SettingButtonClicked() {
    PanelManager::ShowPanel<SettingsPanel>(true, true);
    OnSettingsButtonPressed.raise();
}

void StartPanel::ActivateDeveloperPage() {
    SetActive(variableManager, true);
}

void StartPanel::SetCollectableText() {
    WriteMoney(collectableText);
}

// ==== Hand evolve slider ====

SliderController* StartPanel::HandSlider() {
    // Looked up afresh on each call. Null comes back at the first missing link: no gameplay panel,
    // no slider object, or no SliderController on it.
    GamePlayPanel* gamePlay = PanelManager::GetPanel<GamePlayPanel>();
    engine::SceneObject* slider = gamePlay != nullptr ? gamePlay->HandEvolveSlider.get() : nullptr;
    return slider != nullptr ? slider->getComponent<SliderController>() : nullptr;
}

void StartPanel::InitializeHandEvolveSlider() {
    // A mode without the hand evolve slider leaves HandEvolveSlider empty.
    GamePlayPanel* gamePlay = PanelManager::GetPanel<GamePlayPanel>();
    // Two kinds of absence are told apart. A field that was never set ends quietly; a set field
    // that leads to no SliderController, or a missing gameplay panel, goes on to the error below.
    if (gamePlay != nullptr && !gamePlay->HandEvolveSlider.handle().isSet()) {
        return;
    }
    SliderController* slider = HandSlider();
    if (slider == nullptr) {
        world().log().error(
            "StartPanel: the gameplay panel has no HandEvolveSlider with a SliderController; set "
            "GamePlayPanel.HandEvolveSlider in the scene",
            object().name());
        return;
    }
    const float units = ReplayedUnits(world().store().getInt(Data::HandUpgradeLevel, 0));
    // The callback waits in the slider's queue and may run after this panel is gone, so it holds a
    // Ref and looks the panel up again instead of using a bare pointer.
    engine::Ref<StartPanel> self(this);
    slider->Fill(units, 0.0f, [self](int newLevel) {
        if (StartPanel* panel = self.get()) {
            panel->HandleSliderFillOnInitialize(newLevel);
        }
    });
}

// A stored 4 stands for three purchases and gives 3 x 2 = 6 units. The max keeps 0, the default
// when nothing is stored, from turning into a negative amount, so 0 and 1 both replay nothing.
float StartPanel::ReplayedUnits(int handUpgradeLevel) {
    // The first-run value 1 is no purchase; every later one poured kBoughtUnits.
    return static_cast<float>(std::max(handUpgradeLevel - 1, 0)) * kBoughtUnits;
}

// Saves first and animates second, so the next replay counts this purchase even if the fill is cut
// short.
void StartPanel::HandleHandLevelUpgradeBought() {
    SliderController* slider = HandSlider();
    if (slider == nullptr) {
        return;
    }
    engine::SettingsStore& store = world().store();
    store.setInt(Data::HandUpgradeLevel, store.getInt(Data::HandUpgradeLevel, 0) + 1);
    // The purchase itself is already saved; its evolution must survive with it.
    store.flush();
    engine::Ref<StartPanel> self(this);
    slider->Fill(kBoughtUnits, kBoughtFillTime, [self](int newLevel) {
        if (StartPanel* panel = self.get()) {
            panel->HandleSliderFillOnUpgradeBought(newLevel);
        }
    });

    engine::Transform& sliderTransform = slider->transform();
    // Only x is kept and the shrink returns to that single number, so the slider is expected to
    // have an even scale.
    const float initialScale = sliderTransform.localScale().x;
    if (sliderScaleTween) {
        return;  // a bounce is under way; it ends on its own initial scale
    }
    engine::Tweens& tweens = world().tweens();
    // The bounce is two chained tweens: a slider at scale 1 grows to 1.2 in 0.2 s, then shrinks
    // back to 1 in another 0.2 s. The field is emptied only when the shrink ends; emptying it
    // after the growth would let the next purchase take the enlarged scale as its resting one.
    sliderScaleTween =
        tweens.scale(sliderTransform, sliderTransform.localScale() * kBounceGrowth, kBounceHalfTime)
            .onComplete([self, &tweens, &sliderTransform, initialScale] {
                tweens.scale(sliderTransform, initialScale, kBounceHalfTime).onComplete([self] {
                    if (StartPanel* panel = self.get()) {
                        panel->sliderScaleTween = {};
                    }
                });
            });
}

void StartPanel::HandleSliderFillOnInitialize(int newLevel) {
    OnHandLevelChangedInitialize.raise(newLevel);
}

void StartPanel::HandleSliderFillOnUpgradeBought(int newLevel) {
    OnHandLevelChanged.raise(newLevel);
}

}  // namespace game
