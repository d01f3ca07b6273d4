// UpgradeButtonController: the purchase button of one upgrade, and the base of
// every template's purchase button, which reuse its price arithmetic.
//
// Design note. A button keeps no state of its own between purchases: its state
// (enabled, disabled, maxed) follows from the stored level and the banked money
// alone. It is priced whenever it is enabled and whenever the banked money changes
// while it is enabled (it listens to the game controller's money event only while
// enabled), and again with its name when the developer page saved an asset, so a
// changed price or name shows at once and a click pays the price shown.
// The price of level L is the explicit table's entry L - 1 while the table
// reaches, else a sum that grows from InitialPrice: level L adds
// increasePerLevel + increaseOfIncrease x (L - 2) to level L - 1's price, summed
// in single precision in that order. The formula never reads the table, so past
// the table the prices continue from InitialPrice, not from the table's last
// entry. Past level kSummedPriceLevels the sum is taken in closed form (in double
// precision), so any stored level is priced at once; a stored level past
// kMaxPricedLevel (a damaged or edited store) shows the button maxed, with a log
// line, and cannot be bought.
//
// A purchase debits the money first (which re-prices every enabled button, this
// one still at its old level), then raises the stored level and value, saves,
// and prices this button again for the new level.
//
// What the player sees: the name with spaces between its words ("WeaponPower"
// reads "Weapon Power"; the store keys keep the name as it is), the price in the
// compact money form, and the card and price tag in the panel's card and tag
// colours of the state, so an affordable upgrade stands out; a maxed card shows its
// badge where the icon was. A purchase punches the
// card and floats the price paid up from the tag; both run in real time, so they
// play while the game is paused too.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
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
    engine::Ref<engine::Image> buttonCard;         // the card, coloured by the state (optional)
    engine::Ref<engine::Image>
        buttonPriceTag;  // behind the price, coloured by the state (optional)
    engine::Ref<engine::Text>
        purchaseRiseText;  // floats the price paid up on a purchase (optional)
    engine::Ref<engine::SceneObject> maxedBadge;  // shown where the icon was once maxed (optional)
    engine::Ref<engine::Button> button;           // the button of the same object (run time)

    static constexpr float kPunchSeconds = 0.3f;  // the card's punch on a purchase
    static constexpr float kRiseSeconds = 0.7f;   // the price paid floating up
    static constexpr float kRiseHeight = 110.0f;  // how far it floats, canvas units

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
        f.field("buttonCard", &UpgradeButtonController::buttonCard);
        f.field("buttonPriceTag", &UpgradeButtonController::buttonPriceTag);
        f.field("purchaseRiseText", &UpgradeButtonController::purchaseRiseText);
        f.field("maxedBadge", &UpgradeButtonController::maxedBadge);
    }

    // `name` with a space before each word inside it: "HandStartLevel" reads
    // "Hand Start Level", "XPBoost" reads "XP Boost".
    static std::string spacedName(std::string_view name);

    // Prices the next level and shows the button enabled, disabled or maxed.
    virtual void CheckAvailability();
    // Buys the next level (the button's click).
    virtual void Upgrade();
    // True when `panelSelection` shares a flag with upgradeButtonShownPanels.
    bool isSelected(Panel::SidePanels panelSelection) const;
    // Builds the store keys and the shown name now (the upgrade panel does so at
    // load), so pricing and naming the button later write no new text.
    void PrepareNames() const;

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
    // Highest level priced by summing level by level.
    static constexpr int kSummedPriceLevels = 10'000;
    // Highest stored level a button prices; past it the button shows maxed.
    static constexpr int kMaxPricedLevel = 1'000'000;

    // The two settings-store keys of an upgrade.
    enum class StoreKey { Level, Amount };

    // The stored level (1 when missing); needs an upgrade.
    int storedLevel() const;
    // The settings-store key of the level or value: the upgrade's name and the
    // suffix Data::Level or Data::Amount; needs an upgrade.
    const std::string& keyOf(StoreKey key) const;
    // True with an upgrade asset; logs the missing field otherwise.
    bool hasUpgrade() const;

    engine::Color enabledColor;        // copied from the enclosing upgrade panel when enabled
    engine::Color disabledColor;       // copied from the enclosing upgrade panel when enabled
    engine::Color enabledCardColor;    // the card of an affordable upgrade (from the panel)
    engine::Color disabledCardColor;   // the card of an unaffordable or maxed one (from the panel)
    engine::Color enabledTagColor;     // the price tag of an affordable upgrade (from the panel)
    engine::Color disabledTagColor;    // the price tag of an unaffordable one (from the panel)
    float currentUpgradePrice = 0.0f;  // price of the next level as last computed

  private:
    // Shows "LEVEL " and the stored level, and the price, in `color`.
    void showPricedState(bool clickable, engine::Color color);
    // Colours the card and the price tag for an affordable (or not) upgrade.
    void colourCard(bool affordable);
    // Punches the card and floats `paid` up from the price tag.
    void showPurchase(float paid);
    // Logs one line per widget field left empty.
    void reportMissingWidgets() const;
    // The developer page changed an asset: prices and names the button again.
    void HandleVariablesSaved();

    // Built from the upgrade's name when first needed and again only when the name
    // changed (the developer page may rename an upgrade); needs an upgrade.
    mutable bool namesBuilt_ = false;
    mutable std::string namedAfter_;  // the upgrade name the texts below were built from
    mutable std::string levelKey_;    // the name and Data::Level
    mutable std::string amountKey_;   // the name and Data::Amount
    mutable std::string shownName_;   // spacedName of the name
};

}  // namespace game
