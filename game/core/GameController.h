// GameController: the one scene object per level scene that owns the level flow
// and the money flow.
//
// Design note. On creation it applies the global settings (touch, frame rate,
// sound, haptics), checks the analytics service and writes the store's first-run
// values; then it waits for the panels and the track: level completed, game over,
// restart and next level. Its static events outlive the scene, so the four
// subscriptions it adds on creation are removed again when it is destroyed.
//
// Money passes through three states: earned (a source calls Collect), pending
// (Delay + 0.5 s of real time, or the flight of the gameplay panel's coins) and
// banked ("TotalCurrency" in the store). Every credit and debit of the banked money
// goes through SetCollectable, which flushes the store at once, so banked money
// survives the game being killed. The bank step raises the money pop-up with the
// amount it banks, so what a player sees rise is what the counter gains (a coin
// pays the income multiplier, a pickup and an obstacle their own amounts). It runs
// in unscaled time: money is banked even under the pause panel. It runs on the
// controller registered when it comes due, so money still on its way when the
// level restarts or the next level loads is banked by the new scene's controller
// instead of being dropped.
//
// The money pop-ups are copies of collectableImageTemplate kept on a shelf under
// the controller, made on creation and taken back when their rise ends, so a
// collection copies no tree; one more than the shelf holds is a fresh copy.
//
// The controller names no particular panel: it finds the main panels by their role
// and the buttons' events through the panel manager, so every mode's panels serve.
//
// Level routing (one scene per level): the build holds two scenes that are not
// levels, then "Level 1" .. "Level K"; level N plays scene N mod K (K when the
// remainder is 0), so the levels cycle through the level scenes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/core/AudioEvent.h"
#include "game/core/FloatVariable.h"
#include "game/core/Singleton.h"
#include "game/core/StringVariable.h"
#include "game/core/UpgradeVariable.h"
#include "game/helper/TemplatePool.h"

namespace game {

// How collected money is shown.
enum class MoneyCollectSelection : int32_t {
    onSceneObject = 0,  // a pop-up rises over the collected object
    onUI = 1,           // coins fly to the gameplay panel's counter
};

class GameController : public Singleton<GameController> {
    ENGINE_COMPONENT(GameController)

  public:
    // Seconds of real time between a collection's own delay and its bank step.
    static constexpr float kBankDelay = 0.5f;
    // Level scenes are named this followed by their number.
    static constexpr const char* kLevelScenePrefix = "Level ";
    // Scenes of the build that are not level scenes (they come first).
    static constexpr int kNonLevelScenes = 2;

    // ==== Tuning fields ====
    std::vector<std::shared_ptr<UpgradeVariable>> Upgrades;  // keys written on the first run
    std::shared_ptr<FloatVariable> sessionCurrency;          // money of this level not yet banked
    std::shared_ptr<FloatVariable> totalCurrency;            // the money a new player starts with
    engine::Ref<engine::AudioSource> audioSource;  // the shared source of the sounds below
    bool passLevel = false;  // true: one scene per level; false: all levels in one scene
    // Money pop-up over a collected object; also the coin of the gameplay panel's counter.
    engine::Ref<engine::SceneObject> collectableImageTemplate;
    MoneyCollectSelection moneyCollectSelection = MoneyCollectSelection::onSceneObject;
    std::shared_ptr<AudioEvent> GatePositiveSound;    // a buff gate turned positive
    std::shared_ptr<AudioEvent> GateNegativeSound;    // a buff gate turned negative
    std::shared_ptr<AudioEvent> ShootSound;           // every throw
    std::shared_ptr<AudioEvent> ButtonPressSound;     // a bought upgrade
    std::shared_ptr<AudioEvent> LevelCompletedSound;  // the final obstacle reached
    std::shared_ptr<AudioEvent> CoinStubSound;        // coin stubs, on their own source
    std::shared_ptr<AudioEvent> GlassBreakSound;      // glass panes and coin bowls
    std::shared_ptr<AudioEvent> PullingTheGunSound;   // the hand pulling a gun
    // The studio's account name that ends the address OpenInstagramPage opens.
    std::shared_ptr<StringVariable> studioAccountName;

    // ==== Static events ====
    static inline engine::Event<> OnLevelCompleted;           // one-scene-per-level completion
    static inline engine::Event<> OnLevelCompletedSameScene;  // same-scene completion
    static inline engine::Event<> OnGameOver;                 // the level was failed
    static inline engine::Event<> OnTotalMoneyChanged;        // after every change of banked money
    static inline engine::Event<> OnCollectableCollected;     // once per Collect call
    static inline engine::Event<> OnLevelEndReached;          // for the level end; unraised

    // Fields of scene files, named as the members above.
    template <class T>
    static void describe(engine::FieldTable<T>& f) {
        f.field("Upgrades", &GameController::Upgrades);
        f.field("sessionCurrency", &GameController::sessionCurrency);
        f.field("totalCurrency", &GameController::totalCurrency);
        f.field("audioSource", &GameController::audioSource);
        f.field("passLevel", &GameController::passLevel);
        f.field("collectableImageTemplate", &GameController::collectableImageTemplate);
        f.field("moneyCollectSelection", &GameController::moneyCollectSelection);
        f.field("GatePositiveSound", &GameController::GatePositiveSound);
        f.field("GateNegativeSound", &GameController::GateNegativeSound);
        f.field("ShootSound", &GameController::ShootSound);
        f.field("ButtonPressSound", &GameController::ButtonPressSound);
        f.field("LevelCompletedSound", &GameController::LevelCompletedSound);
        f.field("CoinStubSound", &GameController::CoinStubSound);
        f.field("GlassBreakSound", &GameController::GlassBreakSound);
        f.field("PullingTheGunSound", &GameController::PullingTheGunSound);
        f.field("studioAccountName", &GameController::studioAccountName);
    }

    // The income multiplier of an "IncomeLevel" upgrade level: 1, 1.2, 1.4 ...
    static float IncomeMultiplier(int incomeLevel);

    // ==== Level flow ====
    // The player reached the end; ignored unless the gameplay panel is current.
    void LevelCompleted();
    // Advances "Level", banks the session money and loads the next level scene.
    void LoadNextLevel();
    // Drops the unbanked money and reloads the active scene (the level stays).
    void RestartGame();
    // Reports the failure and shows the game-over panel.
    void GameOver();

    // ==== Money flow ====
    // The one entry point for earned money. `destroyCollectable` has no effect.
    void Collect(engine::SceneObject* collectable, float Amount, float Delay, bool SaveCollectable,
                 bool destroyCollectable);
    // Adds `Amount` (negative: a purchase) to the banked money, flushes the store
    // and raises OnTotalMoneyChanged.
    void SetCollectable(float Amount);
    // The money pop-up: "+" and the `Amount` banked, compact, rising over the
    // collected object, which is destroyed. `Delay` is not used.
    void OnMoneyCollectUI(engine::Transform& collectableTransform,
                          engine::SceneObject* collectableImageTemplate, float Amount, float time,
                          [[maybe_unused]] float Delay);
    // Forgets the money of this level that was not banked.
    void ResetCollectable();

    // ==== Settings and links ====
    // Applies the stored sound setting to the global volume.
    void ApplySettings();
    // Opens the studio's page in the Instagram app (a UI button).
    void OpenInstagramPage();

  protected:
    void onCreate() override;
    void onDestroy() override;
    // What a mode resets when a level ends, won or lost, before its panel shows;
    // nothing here (the runner empties its level progress bar).
    virtual void ResetLevelProgress() {}

  private:
    // The bank step of one collection, run Delay + 0.5 s after Collect.
    void BankCollected(const engine::Ref<engine::SceneObject>& collectable, float Amount,
                       bool SaveCollectable);
    // Makes the money pop-ups' copies on a shelf of their own.
    void FillMoneyPopups();
    // Sets the session money when the asset is present.
    void setSession(float value);
    // The session money, 0 without the asset.
    float session() const;

    TemplatePool moneyPopups;  // of collectableImageTemplate, from creation
};

}  // namespace game
