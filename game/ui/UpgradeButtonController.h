// UpgradeButtonController: the purchase button of one upgrade, and the base of
// every template's purchase button, which reuse its price arithmetic.
//
// Design note. A button keeps no state of its own between purchases: its state
// (enabled, disabled, maxed) follows from the stored level and the banked money
// alone. It is priced whenever it is enabled and whenever the banked money changes
// while it is enabled (it listens to the game controller's money event only while
// enabled). The price of level L is the explicit table's entry L - 1 while the
// table reaches, else a sum that grows from InitialPrice: level L adds
// increasePerLevel + increaseOfIncrease x (L - 2) to level L - 1's price, summed
// in single precision in that order. The formula never reads the table, so past
// the table the prices continue from InitialPrice, not from the table's last
// entry.
//
// A purchase debits the money first (which re-prices every enabled button, this
// one still at its old level), then raises the stored level and value, saves,
// and prices this button again for the new level.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UpgradeVariable.h"
#include "game/ui/Panel.h"

namespace game {

class UpgradeButtonController : public engine::Component {
    ENGINE_COMPONENT(UpgradeButtonController)

  public:
    // ==== Tuning fields ====
    std::shared_ptr<UpgradeVariable> upgradeVar;   // the upgrade this button sells
    engine::Ref<engine::Text> buttonNameLabel;     // shows the upgrade's name
    engine::Ref<engine::Image> buttonIcon;         // tinted with the state colour
    engine::Ref<engine::Text> buttonLevelText;     // "LEVEL " and the stored level, or "MAX"
    engine::Ref<engine::Text> buttonPriceText;     // the price of the next level
    Panel::SidePanels upgradeButtonShownPanels{};  // main panels on which this button is shown
    engine::Ref<engine::Button> button;            // the button of the same object (run time)

    // ==== Static events ====
    static inline engine::Event<> OnDamageBought;             // "WeaponPower" was bought
    static inline engine::Event<> OnHandLevelIncreaseBought;  // "HandStartLevel" was bought

    // Fields of scene files, named as the members above (the button is found on creation).
    template <class T>
    static void describe(engine::FieldTable<T>& f) {
        f.field("upgradeVar", &UpgradeButtonController::upgradeVar);
        f.field("buttonNameLabel", &UpgradeButtonController::buttonNameLabel);
        f.field("buttonIcon", &UpgradeButtonController::buttonIcon);
        f.field("buttonLevelText", &UpgradeButtonController::buttonLevelText);
        f.field("buttonPriceText", &UpgradeButtonController::buttonPriceText);
        f.field("upgradeButtonShownPanels", &UpgradeButtonController::upgradeButtonShownPanels);
    }

    // Prices the next level and shows the button enabled, disabled or maxed.
    virtual void CheckAvailability();
    // Buys the next level (the button's click).
    virtual void Upgrade();
    // True when `panelSelection` shares a flag with upgradeButtonShownPanels.
    bool isSelected(Panel::SidePanels panelSelection) const;

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // Clickable; level and price shown in the enabled colour.
    virtual void EnableButton();
    // Shows "MAX" and hides the price and icon; not clickable.
    virtual void MaxButton();
    // Not clickable; level and price shown in the disabled colour.
    virtual void DisableButton();

    // The name label shows the upgrade's name.
    void SetButtonName();
    // The formula price of `currentUpgradeLevel` (see the note at the top).
    float CalculateCurrentPrice(int currentUpgradeLevel) const;

    // The stored level (1 when missing); needs an upgrade.
    int storedLevel() const;
    // The settings-store key of the level or value: the upgrade's name and `suffix`;
    // needs an upgrade.
    std::string keyOf(std::string_view suffix) const;
    // True with an upgrade asset; logs the missing field otherwise.
    bool hasUpgrade() const;

    engine::Color enabledColor;        // copied from the enclosing upgrade panel when enabled
    engine::Color disabledColor;       // copied from the enclosing upgrade panel when enabled
    float currentUpgradePrice = 0.0f;  // price of the next level as last computed

  private:
    // Shows "LEVEL " and the stored level, and the price, in `color`.
    void showPricedState(bool clickable, engine::Color color);
    // Logs one line per widget field left empty.
    void reportMissingWidgets() const;
};

}  // namespace game
