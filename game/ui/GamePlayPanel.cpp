/*
 * Runs the level's HUD and turns collected money into one banked sum. Show switches the widgets by
 * the scene flags and refreshes the labels, while static events from the controller keep the money
 * label and joystick current in between. A collection goes through StackCollectableOnUI, a punch
 * tween, StartCounter and CounterRoutine, which launches the coins and hands the sum to bankCount.
 * The running sum lives in the counter's text, so CounterText and CounterTotal must agree on its
 * form. The pending fields copy the latest sum so that onDisable can bank it early. Banking and
 * burst tweens capture the world instead of the panel.
 */
#include "game/ui/GamePlayPanel.h"

#include <cstdlib>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/math/Quat.h"
#include "engine/routine/Routines.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/RemoteVariables.h"
#include "game/helper/MorrowExtensions.h"
#include "game/templates/arcade_idle/IdlePlayerController.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PausePanel.h"

namespace game {

namespace {

// The counter text's punch: size, seconds, swings, elasticity.
constexpr engine::Vec3 kPunch{0.1f, 0.1f, 0.1f};
constexpr float kPunchTime = 0.2f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;
// Local scale of a burst's coin images.
constexpr float kBurstImageScale = 0.9f;

// Banks a count `delay` seconds of real time from now: through the game controller
// registered then when saved, into the session money otherwise. The call has no
// target, so a count the panel dropped with its scene still reaches the next
// scene's controller.
void bankCount(engine::World& world, std::shared_ptr<FloatVariable> session, float total, bool save,
               float delay) {
    // The callback holds the world pointer and a shared copy of the session variable, so nothing
    // in it reaches back into the panel that scheduled it.
    engine::World* w = &world;
    w->tweens()
        .delayedCall(delay,
                     [w, session, total, save] {
                         if (!save) {
                             if (session) {
                                 session->Value += total;
                             }
                             return;
                         }
                         // The session value is zeroed before the controller is called, so a label
                         // refresh raised from inside SetCollectable would add 0 for the session.
                         if (session) {
                             session->Value = 0.0f;
                         }
                         if (GameController* controller = GameController::instance.get()) {
                             controller->SetCollectable(total);
                             return;
                         }
                         w->log().error("GamePlayPanel: no GameController to bank " +
                                        MW_ToText(total) +
                                        " coins; keep a GameController in every level scene");
                     })
        .unscaledTime();
}

// The counter's text: "+" and the total.
std::string CounterText(float total) {
    // CounterTotal parses this text back, so whatever follows the plus sign must stay a bare
    // number that strtof reads to its end.
    std::string shown = "+";
    shown += MW_ToText(total);
    return shown;
}

}  // namespace

// ==== Panel ====

void GamePlayPanel::Initialize() {
    // These events are static and outlive the panel, so onDestroy must remove both handlers. Being
    // tied to Initialize and not to onEnable, they keep reaching the panel while it is disabled.
    IdlePlayerController::OnIdlePlayerActive.add(this, &GamePlayPanel::ActivateIdleJoystick);
    GameController::OnTotalMoneyChanged.add(this, &GamePlayPanel::SetCollectableText);
    if (engine::Button* retry = retryButton.get()) {
        retry->onClick().add(this, &GamePlayPanel::RetryButtonClicked);
    }
    if (engine::Button* pause = pauseButton.get()) {
        pause->onClick().add(this, &GamePlayPanel::PauseButtonClicked);
    }
}

void GamePlayPanel::onDestroy() {
    IdlePlayerController::OnIdlePlayerActive.remove(this, &GamePlayPanel::ActivateIdleJoystick);
    GameController::OnTotalMoneyChanged.remove(this, &GamePlayPanel::SetCollectableText);
}

void GamePlayPanel::Show() {
    Panel::Show();
    // Listeners run before the widgets below are set, so a listener that switches one of them is
    // overruled by the scene flags.
    OnGamePlayPanelShown.raise();
    if (activateCollectable) {
        SetActive(collectable, true);
        SetCollectableText();
    } else {
        SetActive(collectable, false);
    }
    SetActive(retryButton, showRetryButton);
    SetActive(pauseButton, showPauseButton);
    AdjustLevelSlider();
    AdjustLevelText();
}

void GamePlayPanel::Hide() {
    Panel::Hide();
    OnGamePlayPanelHide.raise();
}

void GamePlayPanel::onEnable() {
    // Each time the panel is enabled, game time returns to normal speed, whatever scale was set
    // while it was off. The counter's wait depends on that clock.
    world().time().setTimeScale(1.0f);
    if (RemoteVariables::show_economy_button) {
        SetActive(economyButton, true);
    }
}

void GamePlayPanel::onDisable() {
    // A sum that CounterRoutine has already passed to bankCount has this flag cleared, and banking
    // it here would pay it twice.
    if (!countPending) {
        return;
    }
    // Killing a punch midway leaves the text at whatever size it had reached, so the rest scale is
    // put back by hand.
    world().tweens().kill(counterPunch);
    if (engine::Text* text = collectableCounterText.get()) {
        text->transform().setLocalScale(counterRestScale);
    }
    stopRoutine(counterRoutine);
    counterRoutine = {};
    // Cleared before banking, so a punch completion that still arrives finds no count in
    // StartCounter and starts no routine.
    countPending = false;
    ResetCounter();
    // The pending sum already includes the earlier merged amounts. Zero delay is used because no
    // coins fly on this path.
    bankCount(world(), sessionCurrency, pendingTotal, pendingSave, 0.0f);
}

// ==== Buttons and labels ====

void GamePlayPanel::RetryButtonClicked() {
    OnLevelRestart.raise();
}

void GamePlayPanel::PauseButtonClicked() {
    PanelManager::ShowPanel<PausePanel>(true, true);
    OnPauseButtonPressed.raise();
}

void GamePlayPanel::ActivateIdleJoystick() {
    SetActive(idleJoystick, true);
}

void GamePlayPanel::SetCollectableText() {
    if (engine::Text* text = collectableText.get()) {
        const float banked = world().store().getFloat(Data::TotalCurrency, 0.0f);
        // Without a session variable the label shows the banked money alone. With 1500 banked and
        // 200 in the session, 1700 goes to the formatter.
        const float session = sessionCurrency ? sessionCurrency->Value : 0.0f;
        text->setText(MW_ConvertNumberToString(banked + session));
    }
}

void GamePlayPanel::AdjustLevelSlider() {
    SetActive(levelSlider, openLevelSlider);
}

void GamePlayPanel::AdjustLevelText() {
    if (!openLevelText) {
        SetActive(levelTextObject, false);
        return;
    }
    SetActive(levelTextObject, true);
    if (engine::Text* text = levelText.get()) {
        text->setText("Level " + std::to_string(world().store().getInt(Data::Level, 1)));
    }
}

// ==== Money animation ====

void GamePlayPanel::StackCollectableOnUI(engine::SceneObject* imageTemplate, float amount,
                                         float time, bool SaveCollectable) {
    engine::Text* text = collectableCounterText.get();
    if (text == nullptr) {
        world().log().error(
            "GamePlayPanel.StackCollectableOnUI: no collectableCounterText; banked at once. Set "
            "the counter's text in the scene",
            object().name());
        // The running sum is kept in the missing text, so this amount can't be merged with others.
        // It is banked alone, with no burst.
        bankCount(world(), sessionCurrency, amount, SaveCollectable, 0.0f);
        return;
    }
    // With "+10" showing, an amount of 5 gives 15. After ResetCounter the text reads zero again,
    // so the next collection starts a new sum.
    const float total = CounterTotal() + amount;
    SetActive(collectableCounter, true);
    text->setText(CounterText(total));
    pendingTotal = total;
    // The latest call's flag decides for the whole merged sum, including amounts added earlier
    // with the other setting.
    pendingSave = SaveCollectable;
    countPending = true;

    // A punch that starts mid-punch would keep the swollen scale: restart from rest.
    engine::Tweens& tweens = world().tweens();
    if (tweens.isActive(counterPunch)) {
        tweens.kill(counterPunch);
        text->transform().setLocalScale(counterRestScale);
    } else {
        // Recorded only while no punch is running, since only then is the current scale the true
        // rest scale.
        counterRestScale = text->transform().localScale();
    }
    // The template is held through a Ref because it may be destroyed during the punch or the wait;
    // CounterRoutine resolves it again before copying.
    engine::Ref<engine::SceneObject> image(imageTemplate);
    counterPunch =
        tweens.punchScale(text->transform(), kPunch, kPunchTime, kPunchVibrato, kPunchElasticity)
            .onComplete([this, image, total, time, SaveCollectable] {
                StartCounter(image, total, time, SaveCollectable);
            });
}

void GamePlayPanel::StartCounter(engine::Ref<engine::SceneObject> imageTemplate, float total,
                                 float time, bool SaveCollectable) {
    // onDisable may have banked the count since the punch began; starting a wait now would bank
    // the same sum again.
    if (!countPending) {
        return;
    }
    // The older routine's total is contained in the new one. If sums of 10 and then 15 both ran to
    // the end, 25 would be banked for 15 collected.
    stopRoutine(counterRoutine);
    counterRoutine = startRoutine(CounterRoutine(imageTemplate, total, time, SaveCollectable));
}

engine::Routine GamePlayPanel::CounterRoutine(engine::Ref<engine::SceneObject> imageTemplate,
                                              float total, float time, bool SaveCollectable) {
    // The wait begins when the punch ends, so with `time` at 1 the coins leave about 1.2 seconds
    // after the last collection.
    co_await engine::WaitSeconds{time};
    // Cleared first, so that hiding the panel from here on leaves the sum to the bankCount call
    // below. The handle is emptied too, as this routine is no longer waiting.
    countPending = false;
    counterRoutine = {};
    ResetCounter();
    // If the template is gone the burst is skipped, but the sum is still banked.
    if (engine::SceneObject* coin = imageTemplate.get()) {
        for (int i = 0; i < kBurstImages; ++i) {
            FlyImage(*coin);
        }
    }
    // The delay equals the spread move, so the money is banked as the coins turn towards the
    // display, 0.25 seconds before they land.
    bankCount(world(), sessionCurrency, total, SaveCollectable, kSpreadTime);
}

void GamePlayPanel::ResetCounter() {
    SetActive(collectableCounter, false);
    if (engine::Text* text = collectableCounterText.get()) {
        // The text is reset even though the counter is hidden, because the next collection reads
        // its starting sum from it.
        text->setText(CounterText(0.0f));
    }
}

float GamePlayPanel::CounterTotal() {
    // Dereferenced without a check: callers must have made sure the text exists, as
    // StackCollectableOnUI does.
    const std::string& shown = collectableCounterText->text();
    const char* digits = shown.size() > 1 ? shown.c_str() + 1 : "";
    char* end = nullptr;
    const float value = std::strtof(digits, &end);
    // The number must fill the rest of the text. "+15" gives 15, while "+1.5K" stops at the K and
    // counts as 0, so a compact number form would lose the sum.
    if (shown.empty() || shown[0] != '+' || end == digits || *end != '\0') {
        world().log().error("GamePlayPanel: the counter text reads \"" + shown +
                                "\"; it must read \"+\" and a number (the scene's initial "
                                "text: \"+0\"). Counted from 0",
                            object().name());
        return 0.0f;
    }
    return value;
}

engine::SceneObject& GamePlayPanel::SpawnImage(engine::SceneObject& imageTemplate,
                                               engine::Vec3 position, float scale) {
    engine::SceneObject& image =
        world().instantiate(imageTemplate, position, engine::Quat::identity(), &transform());
    // The layout places a new widget at its anchors; the flight starts where asked.
    image.transform().setPosition(position);
    image.transform().setLocalScale({scale, scale, scale});
    return image;
}

void GamePlayPanel::FlyImage(engine::SceneObject& imageTemplate) {
    engine::Image* start = collectableCounterImage.get();
    engine::Vec3 from = start != nullptr ? start->transform().position() : transform().position();
    engine::SceneObject& image = SpawnImage(imageTemplate, from, kBurstImageScale);
    // Canvas units to screen pixels: the panel's world scale is the canvas scale.
    const float unit = transform().lossyScale().x;
    engine::Random& random = world().random();
    const float dx = random.range(-kBurstSpread, kBurstSpread) * unit;
    const float dy = random.range(-kBurstSpread, kBurstSpread) * unit;

    engine::World* w = &world();
    engine::Ref<engine::SceneObject> coin(image);
    engine::Ref<engine::SceneObject> display = collectable;
    w->tweens()
        .move(image.transform(), from + engine::Vec3{dx, dy, 0.0f}, kSpreadTime)
        .unscaledTime()
        .onComplete([w, coin, display] {
            engine::SceneObject* c = coin.get();
            if (c == nullptr) {
                return;
            }
            // The target is read when the spread ends, so a display that moved meanwhile is still
            // hit. With fewer than two children the display itself is the target; with no display
            // the coin stays where it is until destroyed.
            engine::Vec3 target = c->transform().position();
            if (engine::SceneObject* d = display.get()) {
                target = d->transform().childCount() > 1 ? d->transform().child(1).position()
                                                         : d->transform().position();
            }
            w->tweens()
                .move(c->transform(), target, kFlightTime)
                .unscaledTime()
                .onComplete([w, coin] {
                    if (engine::SceneObject* done = coin.get()) {
                        w->destroy(*done);
                    }
                });
        });
}

void GamePlayPanel::SlideCollectableImageOnScreen(engine::Transform& collectableTransform,
                                                  engine::SceneObject* imageTemplate, float time) {
    engine::Camera* camera = engine::Camera::main(world());
    if (camera == nullptr || imageTemplate == nullptr) {
        world().log().error(
            "GamePlayPanel.SlideCollectableImageOnScreen: needs a main camera and an image "
            "template; add a Camera to the scene and pass the coin image",
            object().name());
        return;
    }
    // Only x and y of the projected point are kept; the image is placed at z 0.
    engine::Vec3 screen = camera->worldToScreenPoint(collectableTransform.position());
    engine::SceneObject& image = SpawnImage(*imageTemplate, {screen.x, screen.y, 0.0f}, 1.0f);
    // Without a slidePoint the image rests at its starting point for `time` seconds and is then
    // destroyed.
    engine::Vec3 target = image.transform().position();
    if (engine::SceneObject* point = slidePoint.get()) {
        target = point->transform().position();
    }
    engine::World* w = &world();
    engine::Ref<engine::SceneObject> slid(image);
    // Unlike the burst coins, this move runs on scaled time, so it stalls while the time scale is
    // 0.
    w->tweens().move(image.transform(), target, time).onComplete([w, slid] {
        if (engine::SceneObject* done = slid.get()) {
            w->destroy(*done);
        }
    });
}

}  // namespace game
