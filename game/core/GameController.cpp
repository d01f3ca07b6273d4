/*
 * Runs the level cycle and the money earned in it. On creation it hooks the panels' requests to
 * its own methods and prepares sound and store; a finished level then raises an event and shows a
 * panel, whose request leads back to LoadNextLevel or RestartGame. Session money sits in a shared
 * variable asset until LoadNextLevel adds it to the stored total or a restart drops it, while
 * money collected with SaveCollectable goes into the total directly. With passLevel off,
 * LevelCompleted raises the stored level without leaving the scene.
 */
#include "game/core/GameController.h"

#include <string>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Pointer.h"
#include "engine/math/Quat.h"
#include "engine/platform/Platform.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "game/core/Data.h"
#include "game/core/EventController.h"
#include "game/core/RoutineHost.h"
#include "game/helper/LogLine.h"
#include "game/helper/MorrowExtensions.h"
#include "game/ui/CoinCounter.h"
#include "game/ui/PanelManager.h"

namespace game {

namespace {

using PanelRequest = PanelManager::PanelRequest;

// Tilt of the money pop-up towards the camera, in degrees about x.
constexpr float kPopupTilt = 24.08f;
// How far the pop-up rises, in units.
constexpr float kPopupRise = 1.5f;
// Seconds the pop-up takes to rise.
constexpr float kPopupTime = 0.5f;
// The shortest mean time between pop-ups over one rise: the shipped levels show at
// most 21 pop-ups rising at once (a row of coin stubs broken in one burst), this
// allows 25.
constexpr float kFastestPopupInterval = 0.02f;
// Pop-ups rising at once.
constexpr int kMoneyPopupCopies = TemplatePool::CopiesAlive(kPopupTime, kFastestPopupInterval);
// Seconds the gameplay panel's counter waits before its coins fly.
constexpr float kCounterTime = 1.0f;

}  // namespace

// Each level above the first adds a fifth: level 1 gives 1.0 and level 4 gives 3 * 0.2 + 1 = 1.6.
float GameController::IncomeMultiplier(int incomeLevel) {
    return static_cast<float>(incomeLevel - 1) * 0.2f + 1.0f;
}

// ==== Creation ====

void GameController::onCreate() {
    // Has to run first, because the test below relies on it having marked a duplicate controller
    // for removal. A duplicate then skips the routine registration and the pop-up pool.
    Singleton<GameController>::onCreate();
    if (!isDestroyPending()) {
        RoutineHost::Register(*this);
        FillMoneyPopups();
    }
    // A duplicate subscribes too; its removal at the end of the frame undoes it.
    for (engine::Event<>* next : PanelManager::RequestEvents(PanelRequest::NextLevel)) {
        next->add(this, &GameController::LoadNextLevel);
    }
    PanelManager::OnPanelsInitialized.add(this, &GameController::ResetCollectable);
    for (engine::Event<>* restart : PanelManager::RequestEvents(PanelRequest::Restart)) {
        restart->add(this, &GameController::RestartGame);
    }

    engine::Pointer::of(world()).setMultiTouch(false);
    world().time().setTargetFrameRate(60);
    ApplySettings();
    engine::Haptics::of(world());
    EventController::CheckHeron(world());
    // Runs for every controller created, but the "Version" gate inside limits the first-run values
    // to a store that has not been set up.
    Data::InitializeSettingsStore(world(), Upgrades, totalCurrency.get());
    // Keys this level's play writes first (its completion's) then cost no allocation.
    world().store().makeRoom();
}

void GameController::FillMoneyPopups() {
    engine::SceneObject* popup = collectableImageTemplate.get();
    // Without a template there is nothing to copy, and OnMoneyCollectUI shows no pop-up when it is
    // given a null template.
    if (popup == nullptr) {
        return;
    }
    engine::SceneObject& shelves = world().createObject("Money Popups", &transform());
    shelves.setActive(false);
    moneyPopups.Fill(*popup, shelves.transform(), kMoneyPopupCopies);
}

// Undoes each subscription made in onCreate. The events are reached through PanelManager and not
// through this object, so one left behind would call a controller that is gone. A new subscription
// there needs its removal here.
void GameController::onDestroy() {
    for (engine::Event<>* next : PanelManager::RequestEvents(PanelRequest::NextLevel)) {
        next->remove(this, &GameController::LoadNextLevel);
    }
    PanelManager::OnPanelsInitialized.remove(this, &GameController::ResetCollectable);
    for (engine::Event<>* restart : PanelManager::RequestEvents(PanelRequest::Restart)) {
        restart->remove(this, &GameController::RestartGame);
    }
}

// ==== Level flow ====

void GameController::LevelCompleted() {
    // Outside play the call is ignored, so no event is raised and the stored level stays as it is.
    if (!PanelManager::IsPanelActive(Panel::gamePlayPanel)) {
        return;
    }
    engine::SettingsStore& store = world().store();
    // This branch leaves the stored level alone, because LoadNextLevel raises it once the panel
    // asks for the next level. Raising it here as well would skip a level.
    if (passLevel) {
        if (store.getInt(Data::TutorialPlayed, 0) != 1) {
            Data::SetBool(world(), Data::TutorialPlayed, true);
        }
        OnLevelCompleted.raise();
        ResetLevelProgress();
        PanelManager::ShowPanel(Panel::levelCompletedPanel, false, true);
        return;
    }
    OnLevelCompletedSameScene.raise();
    // Play goes on in the same scene, so the level moves on at once: with 4 stored, 4 is reported
    // completed, 5 started, and 5 is stored.
    const int level = store.getInt(Data::Level, 1);
    EventController::SendLevelCompletedEvent(world(), level);
    EventController::SendLevelStartedEvent(world(), level + 1);
    store.setInt(Data::Level, level + 1);
    store.flush();
}

void GameController::LoadNextLevel() {
    engine::SettingsStore& store = world().store();
    const int level = store.getInt(Data::Level, 1);
    EventController::SendLevelCompletedEvent(world(), level);
    store.setInt(Data::Level, level + 1);
    // The session has to be read before it is cleared below: a total of 120 and a session of 30
    // give 150, and the session then restarts from 0.
    store.setFloat(Data::TotalCurrency, store.getFloat(Data::TotalCurrency, 0.0f) + session());
    store.flush();
    setSession(0.0f);

    engine::SceneManager& scenes = world().scenes();
    if (!passLevel) {
        scenes.loadScene(scenes.activeSceneName());
        return;
    }
    const int sceneCount = scenes.sceneCount();
    const int levelScenes = sceneCount - kNonLevelScenes;
    // This also keeps the remainder below from dividing by zero when the build list has no level
    // scenes.
    if (levelScenes < 1) {
        world().log().error("GameController.LoadNextLevel: the build list holds " +
                                std::to_string(sceneCount) +
                                " scenes; add two scenes that are not levels, then \"Level 1\" "
                                "and on, to assets/build.json",
                            object().name());
        return;
    }
    // Level numbers grow without end while the scenes repeat. With 5 level scenes, moving on from
    // level 6 gives 7 % 5 = 2, so scene 2; moving on from level 9 gives 10 % 5 = 0, which stands
    // for the last scene, 5.
    const int remainder = (level + 1) % levelScenes;
    const int sceneNumber = remainder == 0 ? levelScenes : remainder;
    const char* check = remainder == 0 ? "Check 1: Real Level - " : "Check 2: Real Level - ";
    LogLine line;
    line << check << sceneNumber << " , Scene Count - " << sceneCount << " ";
    line.info(world().log());
    scenes.loadScene(kLevelScenePrefix + std::to_string(sceneNumber));
}

void GameController::RestartGame() {
    // A restart drops the session's money and keeps the stored level and total.
    setSession(0.0f);
    world().scenes().loadScene(world().scenes().activeSceneName());
}

void GameController::GameOver() {
    OnGameOver.raise();
    // The failed level is only reported; the stored number stays, so the player meets the same
    // level again.
    EventController::SendLevelFailedEvent(world(), world().store().getInt(Data::Level, 1));
    ResetLevelProgress();
    PanelManager::ShowPanel(Panel::gameOverPanel, false, true);
}

// ==== Money flow ====

void GameController::Collect(engine::SceneObject* collectable, float Amount, float Delay,
                             bool SaveCollectable, [[maybe_unused]] bool destroyCollectable) {
    // Held as a reference that can turn up empty, since the object may be destroyed before the
    // delayed call below runs.
    engine::Ref<engine::SceneObject> target(collectable);
    if (moneyCollectSelection == MoneyCollectSelection::onUI) {
        if (CoinCounter* panel = PanelManager::GetPanel<CoinCounter>()) {
            // The counter takes over the amount and the choice of saving it; Delay plays no part
            // on this path.
            panel->StackCollectableOnUI(collectableImageTemplate.get(), Amount, kCounterTime,
                                        SaveCollectable);
        } else {
            world().log().error(
                "GameController.Collect: no GamePlayPanel in the panel manager's _panels to fly "
                "the coins to; banked at once. Add the gameplay panel to the scene's panels",
                object().name());
            // With no object passed, BankCollected shows no pop-up and destroys nothing; it only
            // moves the money.
            BankCollected(nullptr, Amount, SaveCollectable);
        }
    } else {
        // No target: money on its way is banked by whichever controller runs then,
        // also when a restart or the next level replaced this one meanwhile.
        engine::World* w = &world();
        w->tweens()
            .delayedCall(Delay + kBankDelay,
                         [w, target, Amount, SaveCollectable] {
                             // The controller is looked up when the delay ends, not when the money
                             // was collected.
                             if (GameController* controller = instance.get()) {
                                 controller->BankCollected(target, Amount, SaveCollectable);
                                 return;
                             }
                             w->log().error("GameController: no game controller left to bank " +
                                            MW_ToText(Amount) +
                                            " coins; keep a GameController in every level scene");
                         })
            .unscaledTime();
    }
    // Raised at once on every path, so with a delayed call the money is not banked yet when
    // listeners run.
    OnCollectableCollected.raise();
}

void GameController::BankCollected(const engine::Ref<engine::SceneObject>& collectable,
                                   float Amount, bool SaveCollectable) {
    // Money not to be saved waits in the session, with no store write: 10 there and 5 collected
    // make 15. The collected object is not destroyed on this path.
    if (!SaveCollectable) {
        setSession(session() + Amount);
        return;
    }
    // An object already gone only costs the pop-up; the money is still banked below.
    if (engine::SceneObject* collected = collectable.get()) {
        OnMoneyCollectUI(collected->transform(), collectableImageTemplate.get(), Amount, kPopupTime,
                         0.0f);
    }
    setSession(0.0f);
    SetCollectable(Amount);
}

void GameController::SetCollectable(float Amount) {
    engine::SettingsStore& store = world().store();
    store.setFloat(Data::TotalCurrency, store.getFloat(Data::TotalCurrency, 0.0f) + Amount);
    store.flush();
    // Raised after the write, so a listener that reads the stored total gets the new sum.
    OnTotalMoneyChanged.raise();
}

void GameController::OnMoneyCollectUI(engine::Transform& collectableTransform,
                                      engine::SceneObject* collectableImageTemplate, float Amount,
                                      float time, float) {
    if (collectableImageTemplate != nullptr) {
        const TemplatePool::Copy copy =
            moneyPopups.Take(*collectableImageTemplate, collectableTransform.position(),
                             engine::Quat::identity(), nullptr);
        engine::SceneObject& popup = *copy.object;
        popup.transform().setEulerAngles({kPopupTilt, 0.0f, 0.0f});
        // The amount goes into a text on the template's first child; without such a child or text
        // the pop-up still rises, with no amount set.
        if (popup.transform().childCount() > 0) {
            auto* text = popup.transform().child(0).object().getComponent<engine::TextMesh>();
            if (text != nullptr) {
                std::string shown = "+";
                shown += MW_ConvertNumberToString(Amount);
                text->setText(std::move(shown));
            }
        }
        // The rise takes time and the pop-up may be destroyed meanwhile, so the completion
        // callback holds references it can test instead of plain pointers.
        engine::Ref<engine::SceneObject> shown(popup);
        // A copy that did not come from the pool is given back with a null shelf, so Give can tell
        // the two kinds apart.
        engine::Ref<engine::SceneObject> shelf(copy.pooled ? moneyPopups.Shelf() : nullptr);
        // The move is relative: a pop-up placed at height 2 ends at 3.5.
        world()
            .tweens()
            .moveY(popup.transform(), kPopupRise, time)
            .relative()
            .onComplete([shown, shelf] {
                if (engine::SceneObject* p = shown.get()) {
                    TemplatePool::Give(*p, shelf.get());
                }
            });
    }
    // The collected object goes even when there was no template. Its position was read above, so
    // this has to stay last.
    world().destroy(collectableTransform.object());
}

// The session's asset keeps its value across scene loads, so it is cleared whenever a scene's
// panels are ready.
void GameController::ResetCollectable() {
    setSession(0.0f);
}

// Without a session asset the value is dropped here and session() reads 0, so LoadNextLevel adds
// nothing to the total.
void GameController::setSession(float value) {
    if (sessionCurrency) {
        sessionCurrency->Value = value;
    }
}

float GameController::session() const {
    return sessionCurrency ? sessionCurrency->Value : 0.0f;
}

// ==== Settings and links ====

void GameController::ApplySettings() {
    // Only the exact text "Disabled" mutes. On a first run onCreate calls this before "Sound" has
    // been written, and the volume is then 1.
    const bool off = world().store().getString(Data::Sound) == Data::Disabled;
    engine::Audio::of(world()).setListenerVolume(off ? 0.0f : 1.0f);
}

void GameController::OpenInstagramPage() {
    if (!studioAccountName) {
        world().log().error(
            "GameController.OpenInstagramPage: no studioAccountName; set it to "
            "variables/StudioAccountName.json",
            object().name());
        return;
    }
    engine::Platform& platform = engine::Platform::of(world());
    // The address starts with this scheme, so the scheme is allowed before the address is opened.
    platform.allowAppScheme("instagram");
    platform.openAddress(Data::FenwickURL(studioAccountName->Value));
}

}  // namespace game
