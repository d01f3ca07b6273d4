// VariableManager: the developer page. It lists the variable assets of its
// VariablesData as buttons with their names and an icon per kind; a button opens
// the editor (SetVariables) on its asset. Three shortcuts: start the level, wipe
// every saved value and play on as a new player, or close the page.
//
// Design note. The page is inactive until the start panel's developer button
// opens it. On creation it checks once whether the upgrade strip shows on the
// start panel and, if so, lifts itself and the editor 250 canvas units so the
// strip does not sit under their buttons. The list is built on the first frame
// and kept for the life of the scene; a ListPager on `content` shows it a page
// at a time.
//
// Wiping the store starts the game over at the first level: the next-level load
// moves on from the level it reads, so the page leaves the erased store at level
// 0 for it; the next scene's game controller then writes the first-run values.
#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/ui/UpgradePanel.h"
#include "game/ui/developer_page/SetVariables.h"
#include "game/ui/developer_page/VariablesData.h"

namespace game {

class VariableManager final : public engine::Component {
    ENGINE_COMPONENT(VariableManager)

  public:
    // How far the page and the editor rise over the upgrade strip, canvas units.
    static constexpr float kLiftOverUpgrades = 250.0f;

    // ==== Scene data ====
    engine::Ref<VariablesData> variablesData;             // the assets to list
    engine::Ref<UpgradePanel> upgradePanel;               // consulted once on creation
    engine::Ref<engine::SceneObject> listButtonTemplate;  // one list button
    engine::Ref<engine::SceneObject> content;             // parent of the list buttons
    engine::Ref<SetVariables> setVaraible;                // the editor
    engine::Ref<engine::Button> startGameButton;          // StartGame
    engine::Ref<engine::Button> restartGameButton;        // RestartGame
    engine::Ref<engine::Button> backButton;               // Back
    std::shared_ptr<engine::Sprite> intListIcon;          // IntListVariable
    std::shared_ptr<engine::Sprite> floatListIcon;        // FloatListVariable
    std::shared_ptr<engine::Sprite> boolIcon;             // BoolVariable
    std::shared_ptr<engine::Sprite> clampIcon;            // ClampVariable
    std::shared_ptr<engine::Sprite> floatIcon;            // FloatVariable
    std::shared_ptr<engine::Sprite> integerIcon;          // IntVariable
    std::shared_ptr<engine::Sprite> stringIcon;           // StringVariable
    std::shared_ptr<engine::Sprite> upgradeIcon;          // UpgradeVariable

    // Fields of scene files, named as the members above.
    static void describe(engine::FieldTable<VariableManager>& f);

    // The icon of `whatType`'s exact kind; null for any other kind or no asset.
    std::shared_ptr<engine::Sprite> Icons(const engine::Asset* whatType) const;
    // Switches to the gameplay panel, reports the level start and closes the page.
    void StartGame();
    // Erases the settings store, switches to the gameplay panel and loads the next
    // scene, which starts as a first run.
    void RestartGame();
    // Closes the page.
    void Back();

  protected:
    void onCreate() override;
    void onFirstFrame() override;

  private:
    void liftOverUpgrades(engine::SceneObject& target) const;
    void addListButton(const std::shared_ptr<engine::Asset>& asset,
                       std::vector<engine::Ref<engine::SceneObject>>& buttons);
};

}  // namespace game
