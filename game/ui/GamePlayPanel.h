// GamePlayPanel: the main panel while a level runs. It shows the money, the level
// number and the level progress bar, offers the retry and pause buttons (and the
// economy button when the remote configuration asks for it), and owns the money
// collection animation of the UI money mode.
//
// Design note: the collection counter. Each collected amount is added to the
// counter ("+" and the sum so far), whose text punches; when the punch ends a
// counter routine starts and replaces the waiting one, so collections within
// `time` seconds of each other merge into one sum. After the wait (game time:
// it stalls under the pause panel) the counter hides and resets, six coin images
// fly to the money display on real time, and the sum is banked 0.75 s later
// through the game controller. When the panel is hidden while a count is still
// waiting (the level ended, the pause panel opened, the scene reloads), the count
// is banked right away instead, so no collected money is dropped with the panel.
#pragma once

#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/core/FloatVariable.h"
#include "game/ui/CoinCounter.h"
#include "game/ui/Panel.h"

namespace game {

class GamePlayPanel : public Panel, public CoinCounter {
    ENGINE_COMPONENT(GamePlayPanel)

  public:
    // Coin images of one burst.
    static constexpr int kBurstImages = 6;
    // Spread of a coin's first move, in canvas units either way.
    static constexpr float kBurstSpread = 75.0f;
    // Seconds of a coin's spread move and of its flight to the money display.
    static constexpr float kSpreadTime = 0.75f;
    static constexpr float kFlightTime = 0.25f;

    // ==== Widgets (scene data) ====
    engine::Ref<engine::Button> retryButton;           // restarts the level
    engine::Ref<engine::Button> pauseButton;           // opens the pause panel
    engine::Ref<engine::SceneObject> levelSlider;      // the level progress bar
    engine::Ref<engine::SceneObject> levelTextObject;  // holder of the level text
    engine::Ref<engine::Text> levelText;               // "Level " and the level number
    engine::Ref<engine::SceneObject> collectable;    // money display; child 1 is the coins' target
    engine::Ref<engine::SceneObject> slidePoint;     // target of SlideCollectableImageOnScreen
    engine::Ref<engine::SceneObject> economyButton;  // shown when the remote flag asks for it
    engine::Ref<engine::Text> collectableText;       // the money amount
    engine::Ref<engine::Joystick> idleJoystick;      // the arcade-idle mode's joystick
    std::shared_ptr<FloatVariable> sessionCurrency;  // the game controller's unbanked money
    engine::Ref<engine::SceneObject> collectableCounter;  // the collection counter
    engine::Ref<engine::Text> collectableCounterText;     // "+" followed by a number
    engine::Ref<engine::Image> collectableCounterImage;   // the coins start at its position
    engine::Ref<engine::SceneObject> HandEvolveSlider;    // the hand evolve slider; home: child 0

    // ==== Flags (scene data) ====
    bool openLevelSlider = false;      // show the level progress bar
    bool openLevelText = false;        // show the level text
    bool showRetryButton = false;      // show the retry button
    bool showPauseButton = false;      // show the pause button
    bool activateCollectable = false;  // show the money display

    // ==== Run time ====
    engine::RoutineHandle counterRoutine;  // the counter routine waiting, if any

    // ==== Static events ====
    static inline engine::Event<> OnGamePlayPanelShown;    // end of the base show
    static inline engine::Event<> OnGamePlayPanelHide;     // after the base hide
    static inline engine::Event<> OnLevelRestart;          // retry pressed
    static inline engine::Event<> OnPauseButtonPressed;    // after the pause panel is shown
    static inline engine::Event<> OnEconomyButtonPressed;  // for the economy button; unraised

    // Fields of scene files, named as the members above.
    template <class T>
    static void describe(engine::FieldTable<T>& f) {
        f.field("retryButton", &GamePlayPanel::retryButton);
        f.field("pauseButton", &GamePlayPanel::pauseButton);
        f.field("levelSlider", &GamePlayPanel::levelSlider);
        f.field("levelTextObject", &GamePlayPanel::levelTextObject);
        f.field("levelText", &GamePlayPanel::levelText);
        f.field("collectable", &GamePlayPanel::collectable);
        f.field("slidePoint", &GamePlayPanel::slidePoint);
        f.field("economyButton", &GamePlayPanel::economyButton);
        f.field("collectableText", &GamePlayPanel::collectableText);
        f.field("idleJoystick", &GamePlayPanel::idleJoystick);
        f.field("sessionCurrency", &GamePlayPanel::sessionCurrency);
        f.field("collectableCounter", &GamePlayPanel::collectableCounter);
        f.field("collectableCounterText", &GamePlayPanel::collectableCounterText);
        f.field("collectableCounterImage", &GamePlayPanel::collectableCounterImage);
        f.field("HandEvolveSlider", &GamePlayPanel::HandEvolveSlider);
        f.field("openLevelSlider", &GamePlayPanel::openLevelSlider);
        f.field("openLevelText", &GamePlayPanel::openLevelText);
        f.field("showRetryButton", &GamePlayPanel::showRetryButton);
        f.field("showPauseButton", &GamePlayPanel::showPauseButton);
        f.field("activateCollectable", &GamePlayPanel::activateCollectable);
    }

    // ==== Panel ====
    // Subscribes the money label and wires the retry and pause buttons.
    void Initialize() override;
    int32_t role() const override { return gamePlayPanel; }
    // Shows the panel, raises OnGamePlayPanelShown and refreshes its widgets.
    void Show() override;
    // Hides the panel and raises OnGamePlayPanelHide.
    void Hide() override;

    // ==== Buttons and labels ====
    // Raises OnLevelRestart.
    void RetryButtonClicked();
    // Opens the pause panel over this one, then raises OnPauseButtonPressed.
    void PauseButtonClicked();
    // Shows the arcade-idle joystick.
    void ActivateIdleJoystick();
    // The money label: banked money plus the unbanked session money, compact.
    void SetCollectableText();
    // The level progress bar is shown exactly when openLevelSlider.
    void AdjustLevelSlider();
    // The level text, "Level " and the stored level, when openLevelText.
    void AdjustLevelText();

    // ==== Money animation ====
    // Adds `amount` to the collection counter; the sum is banked after `time`
    // quiet seconds while coin copies of `imageTemplate` fly to the money display.
    void StackCollectableOnUI(engine::SceneObject* imageTemplate, float amount, float time,
                              bool SaveCollectable) override;
    // Flies one copy of `imageTemplate` from a world object's screen point to slidePoint.
    void SlideCollectableImageOnScreen(engine::Transform& collectableTransform,
                                       engine::SceneObject* imageTemplate, float time);

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    engine::Routine CounterRoutine(engine::Ref<engine::SceneObject> imageTemplate, float total,
                                   float time, bool SaveCollectable);
    // Starts the counter routine for the sum shown (or banks it when hidden).
    void StartCounter(engine::Ref<engine::SceneObject> imageTemplate, float total, float time,
                      bool SaveCollectable);
    // Hides the counter and sets its text back to "+0".
    void ResetCounter();
    // A coin copy of `imageTemplate` at a world point, parented to this panel.
    engine::SceneObject& SpawnImage(engine::SceneObject& imageTemplate, engine::Vec3 position,
                                    float scale);
    // One coin of a burst: a random spread, then the flight to the money display.
    void FlyImage(engine::SceneObject& imageTemplate);
    // The number the counter shows after its "+", or 0 (logged) when it reads otherwise.
    float CounterTotal();

    // The count being gathered or waiting, banked at once if the panel hides.
    float pendingTotal = 0.0f;
    bool pendingSave = true;
    bool countPending = false;
    // The counter text's punch, and its scale at rest (punches restart from it).
    engine::TweenHandle counterPunch;
    engine::Vec3 counterRestScale = engine::Vec3::one();
};

}  // namespace game
