/*
 * Switches a panel's object on and off and fills its money and level labels from the settings
 * store. The stored values are read at the moment of the call, so a label already on screen
 * changes only when it is written again.
 */
#include "game/ui/Panel.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/helper/MorrowExtensions.h"

namespace game {

void Panel::Hide() {
    object().setActive(false);
}

void Panel::Show() {
    object().setActive(true);
}

void Panel::ShowMoneyLabel(const engine::Ref<engine::SceneObject>& holder,
                           const engine::Ref<engine::Text>& text, bool show) {
    SetActive(holder, show);
    if (show) {
        WriteMoney(text);
    }
}

void Panel::WriteMoney(const engine::Ref<engine::Text>& text) {
    if (engine::Text* t = text.get()) {
        t->setText(MW_ConvertNumberToString(world().store().getFloat(Data::TotalCurrency, 0.0f)));
    }
}

void Panel::ShowLevelLabel(const engine::Ref<engine::SceneObject>& holder,
                           const engine::Ref<engine::Text>& text, bool show) {
    SetActive(holder, show);
    engine::Text* t = text.get();
    if (show && t != nullptr) {
        // A store without a level reads as 1, so a new game shows "Level 1".
        t->setText("Level " + std::to_string(world().store().getInt(Data::Level, 1)));
    }
}

}  // namespace game
