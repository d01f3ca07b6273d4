/*
 * Sells one upgrade for banked money. CheckAvailability reads the stored level, works out the
 * price of the next one and puts the button in one of three states: affordable, too dear or maxed.
 * It runs again whenever the money changes or the developer page saves its variables. Upgrade
 * charges the price found there, stores the new level and amount, then reprices, announces the
 * purchase and plays its effects. The store keys and the label all derive from the upgrade's name
 * and are rebuilt only when that name changes.
 */
#include "game/ui/UpgradeButtonController.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/helper/Morrow.h"
#include "game/helper/MorrowExtensions.h"
#include "game/ui/UpgradePanel.h"
#include "game/ui/developer_page/SetVariables.h"

namespace game {

namespace {
// Upgrade compares these with the asset's UpgradeName, letter for letter, to choose which event to
// raise. Renaming either asset without changing its constant here would silence its event.
constexpr std::string_view kWeaponPower = "WeaponPower";
constexpr std::string_view kHandStartLevel = "HandStartLevel";
}  // namespace

// ==== Lifecycle ====

void UpgradeButtonController::onCreate() {
    button = object().getComponent<engine::Button>();
    if (!button) {
        world().log().error(
            "UpgradeButtonController has no Button on its object; add one so a click buys",
            object().name());
    } else {
        button->onClick().add(this, &UpgradeButtonController::Upgrade);
    }
    reportMissingWidgets();
    PrepareNames();
}

void UpgradeButtonController::onEnable() {
    currentUpgradePrice = 0.0f;
    if (!hasUpgrade()) {
        // Nothing to sell: logged once here rather than on every change of the money.
        if (button) {
            button->setInteractable(false);
        }
        return;
    }
    GameController::OnTotalMoneyChanged.add(this, &UpgradeButtonController::CheckAvailability);
    SetVariables::OnVariablesSaved.add(this, &UpgradeButtonController::HandleVariablesSaved);
    // The colours are copied before CheckAvailability runs, because that call already paints the
    // widgets with them.
    if (const UpgradePanel* panel = object().getComponentInParent<UpgradePanel>()) {
        enabledColor = panel->enabledColor;
        disabledColor = panel->disabledColor;
        enabledCardColor = panel->enabledCardColor;
        disabledCardColor = panel->disabledCardColor;
        enabledTagColor = panel->enabledTagColor;
        disabledTagColor = panel->disabledTagColor;
    } else {
        world().log().error(
            "UpgradeButtonController is not under an UpgradePanel; place the button in the "
            "upgrade panel, whose colours it uses",
            object().name());
    }
    CheckAvailability();
    SetButtonName();
}

// Changes made while the button is disabled go unheard; the CheckAvailability call in onEnable
// catches up with them.
void UpgradeButtonController::onDisable() {
    GameController::OnTotalMoneyChanged.remove(this, &UpgradeButtonController::CheckAvailability);
    SetVariables::OnVariablesSaved.remove(this, &UpgradeButtonController::HandleVariablesSaved);
}

// ==== Pricing ====

void UpgradeButtonController::CheckAvailability() {
    if (!hasUpgrade()) {
        return;
    }
    const float money = world().store().getFloat(Data::TotalCurrency, 0.0f);
    const int level = storedLevel();
    const int maxLevel = upgradeVar->UpgradeMaxLevel;
    // Checked before any price is worked out, so a stored level beyond the limit never reaches the
    // price formula.
    if (level > kMaxPricedLevel) {
        world().log().error("UpgradeButtonController: the stored \"" + keyOf(StoreKey::Level) +
                                "\" " + std::to_string(level) + " is past " +
                                std::to_string(kMaxPricedLevel) + "; the upgrade shows maxed",
                            object().name());
        MaxButton();
        return;
    }
    // A maximum of -1 means no limit. The test is "greater than", so with a maximum of 5 the
    // upgrade is still sold at level 5 and shows maxed at level 6, after five purchases from level
    // 1.
    if (maxLevel != -1 && level > maxLevel) {
        MaxButton();
        return;
    }
    const std::vector<float>& prices = upgradeVar->upgradePrices;
    // The table starts at level 1. With three prices, levels 1 to 3 use entries 0 to 2 and level 4
    // falls to the formula, which counts its growth from InitialPrice and not from the last table
    // entry.
    const bool inTable = level >= 1 && static_cast<std::size_t>(level - 1) < prices.size();
    currentUpgradePrice =
        inTable ? prices[static_cast<std::size_t>(level - 1)] : CalculateCurrentPrice(level);
    if (money >= currentUpgradePrice) {
        EnableButton();
    } else {
        DisableButton();
    }
}

// Each level adds increasePerLevel plus a growth that itself rises by increaseOfIncrease. With
// 100, 10 and 5, level 2 costs 110, level 3 costs 125 and level 4 costs 145. A level of 1 or below
// costs InitialPrice.
float UpgradeButtonController::CalculateCurrentPrice(int currentUpgradeLevel) const {
    // Far up, the same sum is taken in closed form, so the cost of pricing does not grow with the
    // level. For level 4 of the example, steps is 3 and the price is 100 + 30 + 5 x 3 x 2 / 2 =
    // 145. Doubles keep the large products precise.
    if (currentUpgradeLevel > kSummedPriceLevels) {
        const double steps = static_cast<double>(currentUpgradeLevel) - 1.0;
        return static_cast<float>(upgradeVar->InitialPrice + steps * upgradeVar->increasePerLevel +
                                  upgradeVar->increaseOfIncrease * steps * (steps - 1.0) / 2.0);
    }
    // Level by level, the order the recursive rule adds in, so every sum rounds the same.
    float price = upgradeVar->InitialPrice;
    for (int l = 2; l <= currentUpgradeLevel; ++l) {
        price += upgradeVar->increasePerLevel +
                 upgradeVar->increaseOfIncrease * static_cast<float>(l - 2);
    }
    return price;
}

void UpgradeButtonController::HandleVariablesSaved() {
    CheckAvailability();
    SetButtonName();
}

// ==== Buying ====

void UpgradeButtonController::Upgrade() {
    if (!hasUpgrade()) {
        return;
    }
    // Looked up before anything changes, so a missing controller leaves the money and the stored
    // level untouched.
    GameController* controller = GameController::instance.get();
    if (controller == nullptr) {
        world().log().error(
            "UpgradeButtonController: no GameController in the scene to take the "
            "money; add one (the purchase of " +
                upgradeVar->UpgradeName + " was not made)",
            object().name());
        return;
    }
    // Copied because CheckAvailability below overwrites currentUpgradePrice with the next level's
    // price, while the rising label has to show what was paid.
    const float paid = currentUpgradePrice;
    controller->SetCollectable(-paid);

    engine::SettingsStore& store = world().store();
    const std::string& levelKey = keyOf(StoreKey::Level);
    const std::string& amountKey = keyOf(StoreKey::Amount);
    // Both defaults are 1, the state before a first purchase. With a valueIncreasePerLevel of 0.5,
    // that purchase stores level 2 and amount 1.5. One flush then saves the two together.
    store.setInt(levelKey, store.getInt(levelKey, 1) + 1);
    store.setFloat(amountKey, store.getFloat(amountKey, 1.0f) + upgradeVar->valueIncreasePerLevel);
    store.flush();

    CheckAvailability();
    if (controller->ButtonPressSound && controller->audioSource) {
        controller->ButtonPressSound->Play(*controller->audioSource, this);
    } else {
        world().log().error(
            "GameController has no ButtonPressSound or audioSource; set both to hear purchases",
            controller->object().name());
    }
    // Raised after the flush, so listeners read the new level and amount from the store.
    // StartPanel answers the hand event by filling its slider.
    if (upgradeVar->UpgradeName == kWeaponPower) {
        OnDamageBought.raise();
    } else if (upgradeVar->UpgradeName == kHandStartLevel) {
        OnHandLevelIncreaseBought.raise();
    }
    MorrowSDK::Morrow::VibrateSoft(world());
    showPurchase(paid);
}

void UpgradeButtonController::showPurchase(float paid) {
    engine::Tweens& tweens = world().tweens();
    engine::Transform& card = object().transform();
    // Finishes a punch still running from the last purchase, so the new one starts from the card's
    // resting scale and quick purchases do not add up.
    tweens.kill(card, true);
    tweens.punchScale(card, {0.12f, 0.12f, 0.0f}, kPunchSeconds, 6).unscaledTime();
    if (!purchaseRiseText) {
        return;
    }
    engine::Text& rise = *purchaseRiseText;
    engine::Transform& riser = rise.object().transform();
    tweens.kill(rise, true);  // the fade first: the move's end brings the colour back
    tweens.kill(riser, true);
    std::string paidText = "-";
    paidText += MW_ConvertNumberToString(paid);
    rise.setText(std::move(paidText));
    rise.object().setActive(true);
    // Read only after the kills above have ended any earlier rise. Values taken in mid-flight
    // would become the new resting ones, and the label would creep upwards and stay faded.
    const engine::Vec3 start = riser.localPosition();
    const engine::Color shown = rise.color();
    // The tweens can outlast the label, so their callbacks reach it through a Ref and do nothing
    // once it is gone.
    engine::Ref<engine::Text> text(rise);
    tweens.localMoveY(riser, kRiseHeight, kRiseSeconds)
        .relative()
        .unscaledTime()
        .onComplete([text, start, shown] {
            if (engine::Text* t = text.get()) {
                t->object().setActive(false);
                t->object().transform().setLocalPosition(start);
                t->setColor(shown);
            }
        });
    tweens
        .to(
            rise, [shown] { return shown.a; },
            [text, shown](float a) {
                if (engine::Text* t = text.get()) {
                    t->setColor({shown.r, shown.g, shown.b, a});
                }
            },
            0.0f, kRiseSeconds)
        .ease(engine::Ease::InQuad)
        .unscaledTime();
}

// ==== Button states ====

void UpgradeButtonController::EnableButton() {
    showPricedState(true, enabledColor);
    colourCard(true);
}

void UpgradeButtonController::DisableButton() {
    showPricedState(false, disabledColor);
    colourCard(false);
}

void UpgradeButtonController::colourCard(bool affordable) {
    if (buttonCard) {
        buttonCard->setColor(affordable ? enabledCardColor : disabledCardColor);
    }
    if (buttonPriceTag) {
        // MaxButton hides the tag, so a priced state has to switch it on again.
        buttonPriceTag->object().setActive(true);
        buttonPriceTag->setColor(affordable ? enabledTagColor : disabledTagColor);
    }
}

// Replaces the level with "MAX" and takes away the price and the purchase. Widgets that are not
// set are skipped, here as in the other states.
void UpgradeButtonController::MaxButton() {
    if (button) {
        button->setInteractable(false);
    }
    if (buttonLevelText) {
        buttonLevelText->setText("MAX");
        buttonLevelText->object().setActive(true);
        buttonLevelText->setColor(disabledColor);
    }
    if (buttonPriceText) {
        buttonPriceText->object().setActive(false);
    }
    if (buttonIcon) {
        buttonIcon->object().setActive(false);
    }
    if (buttonNameLabel) {
        buttonNameLabel->setColor(disabledColor);
    }
    if (buttonCard) {
        buttonCard->setColor(disabledCardColor);
    }
    if (buttonPriceTag) {
        buttonPriceTag->object().setActive(false);
    }
    if (maxedBadge) {
        maxedBadge->setActive(true);
    }
}

// Shared by the affordable and the too dear state. It prints currentUpgradePrice, so that must be
// set first; the level beside it is the one already owned, and the price is for the next.
void UpgradeButtonController::showPricedState(bool clickable, engine::Color color) {
    if (button) {
        button->setInteractable(clickable);
    }
    if (maxedBadge) {
        maxedBadge->setActive(false);
    }
    if (buttonIcon) {
        buttonIcon->setColor(color);
    }
    if (buttonNameLabel) {
        buttonNameLabel->setColor(color);
    }
    if (buttonLevelText) {
        buttonLevelText->setText("LEVEL " + std::to_string(storedLevel()));
        buttonLevelText->setColor(color);
    }
    if (buttonPriceText) {
        buttonPriceText->setText(MW_ConvertNumberToString(currentUpgradePrice));
        buttonPriceText->setColor(color);
    }
}

void UpgradeButtonController::SetButtonName() {
    if (buttonNameLabel && upgradeVar) {
        PrepareNames();
        // The label takes a copy of its own: a name it shows already is left as it is.
        if (buttonNameLabel->text() != shownName_) {
            buttonNameLabel->setText(shownName_);
        }
    }
}

// Puts a space before a capital that starts a word: "WeaponPower" becomes "Weapon Power". Digits
// count as lower case, so "Level2Up" becomes "Level2 Up". The first character never gets a space.
std::string UpgradeButtonController::spacedName(std::string_view name) {
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto lower = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    std::string spaced;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool afterLower = i > 0 && lower(name[i - 1]);
        // The last capital of a run starts the next word when a lower-case letter follows it:
        // "HPBoost" becomes "HP Boost", with no space between H and P.
        const bool endsCapitals =
            i > 0 && upper(name[i - 1]) && i + 1 < name.size() && lower(name[i + 1]);
        if (upper(c) && (afterLower || endsCapitals)) {
            spaced += ' ';
        }
        spaced += c;
    }
    return spaced;
}

// ==== Helpers ====

bool UpgradeButtonController::isSelected(Panel::SidePanels panelSelection) const {
    // Both values are bit sets; one shared panel is enough, and an empty set matches nothing.
    return (panelSelection & upgradeButtonShownPanels) != 0;
}

int UpgradeButtonController::storedLevel() const {
    return world().store().getInt(keyOf(StoreKey::Level), 1);
}

// The result refers to a cached member that is rewritten when the upgrade's name changes, so do
// not hold it across such a change.
const std::string& UpgradeButtonController::keyOf(StoreKey key) const {
    PrepareNames();
    return key == StoreKey::Level ? levelKey_ : amountKey_;
}

// CheckAvailability comes through here on every change of the money, so the strings are built
// again only for a new name.
void UpgradeButtonController::PrepareNames() const {
    if (!upgradeVar) {
        return;
    }
    const std::string& name = upgradeVar->UpgradeName;
    if (namesBuilt_ && name == namedAfter_) {
        return;
    }
    namesBuilt_ = true;
    namedAfter_ = name;
    // The name in front keeps this key apart from Data::Level alone, under which StartPanel reads
    // the game's level. Progress is therefore tied to the name: a renamed upgrade starts again
    // from level 1.
    levelKey_.assign(name).append(Data::Level);
    amountKey_.assign(name).append(Data::Amount);
    shownName_ = spacedName(name);
}

bool UpgradeButtonController::hasUpgrade() const {
    if (!upgradeVar) {
        world().log().error(
            "UpgradeButtonController.upgradeVar is empty; set it to the upgrade asset it sells",
            object().name());
    }
    return upgradeVar != nullptr;
}

// Only these four widgets are reported. The card, price tag, badge and rising label are tested
// where they are used and may be left empty without a message.
void UpgradeButtonController::reportMissingWidgets() const {
    const std::pair<const char*, bool> widgets[] = {
        {"buttonNameLabel", static_cast<bool>(buttonNameLabel)},
        {"buttonIcon", static_cast<bool>(buttonIcon)},
        {"buttonLevelText", static_cast<bool>(buttonLevelText)},
        {"buttonPriceText", static_cast<bool>(buttonPriceText)},
    };
    for (const auto& [field, set] : widgets) {
        if (!set) {
            world().log().error(std::string("UpgradeButtonController.") + field +
                                    " is empty; set it to the button's widget",
                                object().name());
        }
    }
}

}  // namespace game
