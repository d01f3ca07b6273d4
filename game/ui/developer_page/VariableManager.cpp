/*
 * Fills the developer page with one button per listed asset and handles the page's own shortcuts.
 * Creation settles the position and connects the three buttons; the list follows on the first
 * frame, when each asset is turned into a copy of the button template. Each copy that has a
 * ButtonData is given its asset and the editor, and from then on the page takes no part in the
 * editing. StartGame and RestartGame both switch to the gameplay panel, but only RestartGame
 * touches the stored values, and it leaves the loading to the GameController.
 */
#include "game/ui/developer_page/VariableManager.h"

#include <string_view>
#include <vector>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/core/BoolVariable.h"
#include "game/core/ClampVariable.h"
#include "game/core/Data.h"
#include "game/core/EventController.h"
#include "game/core/FloatListVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameController.h"
#include "game/core/IntListVariable.h"
#include "game/core/IntVariable.h"
#include "game/core/StringVariable.h"
#include "game/core/UpgradeVariable.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/developer_page/ButtonData.h"
#include "game/ui/developer_page/ListPager.h"
#include "game/ui/developer_page/VariableRows.h"

namespace game {

void VariableManager::describe(engine::FieldTable<VariableManager>& f) {
    // The strings are the keys scene files use, so they must keep their exact spelling,
    // "setVaraible" included, or existing scenes no longer fill the member.
    f.field("variablesData", &VariableManager::variablesData);
    f.field("upgradePanel", &VariableManager::upgradePanel);
    f.field("listButtonTemplate", &VariableManager::listButtonTemplate);
    f.field("content", &VariableManager::content);
    f.field("setVaraible", &VariableManager::setVaraible);
    f.field("startGameButton", &VariableManager::startGameButton);
    f.field("restartGameButton", &VariableManager::restartGameButton);
    f.field("backButton", &VariableManager::backButton);
    f.field("intListIcon", &VariableManager::intListIcon);
    f.field("floatListIcon", &VariableManager::floatListIcon);
    f.field("boolIcon", &VariableManager::boolIcon);
    f.field("clampIcon", &VariableManager::clampIcon);
    f.field("floatIcon", &VariableManager::floatIcon);
    f.field("integerIcon", &VariableManager::integerIcon);
    f.field("stringIcon", &VariableManager::stringIcon);
    f.field("upgradeIcon", &VariableManager::upgradeIcon);
}

// ==== Lifecycle ====

void VariableManager::onCreate() {
    // Without an upgrade panel, or with one not selected for the start panel, page and editor keep
    // the positions the scene gave them.
    if (const UpgradePanel* upgrades = upgradePanel.get();
        upgrades != nullptr && upgrades->isSelected(Panel::startPanel)) {
        liftOverUpgrades(object());
        if (SetVariables* editor = setVaraible.get()) {
            liftOverUpgrades(editor->object());
        }
    }
    if (engine::Button* start = startGameButton.get()) {
        start->onClick().add(this, &VariableManager::StartGame);
    }
    if (engine::Button* restart = restartGameButton.get()) {
        restart->onClick().add(this, &VariableManager::RestartGame);
    }
    if (engine::Button* back = backButton.get()) {
        back->onClick().add(this, &VariableManager::Back);
    }
}

void VariableManager::liftOverUpgrades(engine::SceneObject& target) const {
    // This is an absolute position, not an offset: the target's former place is replaced by x 0
    // and y 250, so lifting it twice moves it no further.
    const engine::Vec3 lifted{0.0f, kLiftOverUpgrades, 0.0f};
    if (engine::UIRect* rect = target.getComponent<engine::UIRect>()) {
        rect->setPosition({lifted.x, lifted.y});  // the layout places the transform from it
    } else {
        target.transform().setLocalPosition(lifted);
    }
}

void VariableManager::onFirstFrame() {
    const VariablesData* data = variablesData.get();
    // Checked once here for the whole list; addListButton dereferences the template and content
    // without testing them again.
    if (data == nullptr || !listButtonTemplate || !content) {
        world().log().error(
            "VariableManager needs variablesData, listButtonTemplate and content to list the "
            "variables; set all three",
            object().name());
        return;
    }
    std::vector<engine::Ref<engine::SceneObject>> buttons;
    // Empty entries add nothing to `buttons`: with an asset, an empty entry and another asset, the
    // pager gets two buttons and no gap.
    for (const std::shared_ptr<engine::Asset>& asset : data->Variables) {
        addListButton(asset, buttons);
    }
    // The pager is optional. Without one the buttons stay under content, where addListButton
    // created them.
    if (ListPager* pager = content->getComponent<ListPager>()) {
        pager->SetItems(std::move(buttons));
    }
}

void VariableManager::addListButton(const std::shared_ptr<engine::Asset>& asset,
                                    std::vector<engine::Ref<engine::SceneObject>>& buttons) {
    if (!asset) {
        world().log().error("VariablesData.Variables holds an empty entry; it is not listed",
                            object().name());
        return;
    }
    const std::string name = VariableRows::nameOf(*asset);
    engine::SceneObject& button = world().instantiate(*listButtonTemplate, &content->transform());
    button.setName(name);
    buttons.emplace_back(button);
    if (engine::Text* label = button.getComponentInChildren<engine::Text>(true)) {
        label->setText(name);
    }
    engine::Transform& t = button.transform();
    // The icon belongs on the template's second child. A template with fewer children, or with no
    // Image there, shows no icon and reports no error, since the button works without it.
    if (engine::Image* icon =
            t.childCount() > 1 ? t.child(1).object().getComponent<engine::Image>() : nullptr) {
        icon->setSprite(Icons(asset.get()));
    }
    // The button shares ownership of the asset. One without ButtonData stays in the list with its
    // name and icon, and the error is logged again for each such button.
    if (ButtonData* data = button.getComponent<ButtonData>()) {
        data->currentObject = asset;
        data->SetVariables = setVaraible;
    } else {
        world().log().error(
            "VariableManager.listButtonTemplate has no ButtonData; its buttons "
            "cannot open the editor",
            object().name());
    }
}

// ==== Icons ====

std::shared_ptr<engine::Sprite> VariableManager::Icons(const engine::Asset* whatType) const {
    if (whatType == nullptr) {
        return nullptr;
    }
    const std::string_view kind = whatType->typeName();
    // The table points at the sprite members instead of copying eight shared pointers on each
    // call; only the matching one is copied, on return. A new kind needs a line here as well as
    // its own slots in VariableRows.
    const std::pair<std::string_view, const std::shared_ptr<engine::Sprite>*> icons[] = {
        {IntListVariable::kTypeName, &intListIcon}, {FloatListVariable::kTypeName, &floatListIcon},
        {BoolVariable::kTypeName, &boolIcon},       {ClampVariable::kTypeName, &clampIcon},
        {FloatVariable::kTypeName, &floatIcon},     {IntVariable::kTypeName, &integerIcon},
        {StringVariable::kTypeName, &stringIcon},   {UpgradeVariable::kTypeName, &upgradeIcon},
    };
    for (const auto& [name, icon] : icons) {
        if (kind == name) {
            return *icon;
        }
    }
    return nullptr;
}

// ==== Shortcuts ====

void VariableManager::StartGame() {
    PanelManager::ShowPanel<GamePlayPanel>(false, true);
    // The 1 is the level reported when the store holds none.
    EventController::SendLevelStartedEvent(world(), world().store().getInt(Data::Level, 1));
    object().setActive(false);
}

void VariableManager::RestartGame() {
    engine::SettingsStore& store = world().store();
    // Erasing has to come first: in the other order deleteAll would take the level 0 along with
    // the rest.
    store.deleteAll();
    // The next-level load plays the level after the one it reads: from 0 that is level 1.
    store.setInt(Data::Level, 0);
    // A failed flush is logged and does not stop the restart.
    if (!store.flush()) {
        world().log().error("VariableManager: the erased settings store could not be written",
                            object().name());
    }
    PanelManager::ShowPanel<GamePlayPanel>(false, true);
    // Looked up only after the erase and the panel switch, so both have already happened when a
    // missing controller ends the restart here.
    GameController* controller = GameController::instance.get();
    if (controller == nullptr) {
        world().log().error(
            "VariableManager: no GameController in the scene to load the next "
            "level; the store is erased and the level stays",
            object().name());
        return;
    }
    controller->LoadNextLevel();
}

void VariableManager::Back() {
    object().setActive(false);
}

}  // namespace game
