#include "game/ui/UpgradeButtonController.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/helper/Morrow.h"
#include "game/helper/MorrowExtensions.h"
#include "game/ui/UpgradePanel.h"

namespace game {

namespace {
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
    if (const UpgradePanel* panel = object().getComponentInParent<UpgradePanel>()) {
        enabledColor = panel->enabledColor;
        disabledColor = panel->disabledColor;
    } else {
        world().log().error(
            "UpgradeButtonController is not under an UpgradePanel; place the button in the "
            "upgrade panel, whose colours it uses",
            object().name());
    }
    CheckAvailability();
    SetButtonName();
}

void UpgradeButtonController::onDisable() {
    GameController::OnTotalMoneyChanged.remove(this, &UpgradeButtonController::CheckAvailability);
}

// ==== Pricing ====

void UpgradeButtonController::CheckAvailability() {
    if (!hasUpgrade()) {
        return;
    }
    const float money = world().store().getFloat(Data::TotalCurrency, 0.0f);
    const int level = storedLevel();
    const int maxLevel = upgradeVar->UpgradeMaxLevel;
    if (maxLevel != -1 && level > maxLevel) {
        MaxButton();
        return;
    }
    const std::vector<float>& prices = upgradeVar->upgradePrices;
    const bool inTable = level >= 1 && static_cast<std::size_t>(level - 1) < prices.size();
    currentUpgradePrice =
        inTable ? prices[static_cast<std::size_t>(level - 1)] : CalculateCurrentPrice(level);
    if (money >= currentUpgradePrice) {
        EnableButton();
    } else {
        DisableButton();
    }
}

float UpgradeButtonController::CalculateCurrentPrice(int currentUpgradeLevel) const {
    // Level by level, the order the recursive rule adds in, so every sum rounds the same.
    float price = upgradeVar->InitialPrice;
    for (int l = 2; l <= currentUpgradeLevel; ++l) {
        price += upgradeVar->increasePerLevel +
                 upgradeVar->increaseOfIncrease * static_cast<float>(l - 2);
    }
    return price;
}

// ==== Buying ====

void UpgradeButtonController::Upgrade() {
    if (!hasUpgrade()) {
        return;
    }
    GameController* controller = GameController::instance.get();
    if (controller == nullptr) {
        world().log().error(
            "UpgradeButtonController: no GameController in the scene to take the "
            "money; add one (the purchase of " +
                upgradeVar->UpgradeName + " was not made)",
            object().name());
        return;
    }
    controller->SetCollectable(-currentUpgradePrice);

    engine::SettingsStore& store = world().store();
    const std::string levelKey = keyOf(Data::Level);
    const std::string amountKey = keyOf(Data::Amount);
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
    if (upgradeVar->UpgradeName == kWeaponPower) {
        OnDamageBought.raise();
    } else if (upgradeVar->UpgradeName == kHandStartLevel) {
        OnHandLevelIncreaseBought.raise();
    }
    MorrowSDK::Morrow::VibrateSoft(world());
}

// ==== Button states ====

void UpgradeButtonController::EnableButton() {
    showPricedState(true, enabledColor);
}

void UpgradeButtonController::DisableButton() {
    showPricedState(false, disabledColor);
}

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
}

void UpgradeButtonController::showPricedState(bool clickable, engine::Color color) {
    if (button) {
        button->setInteractable(clickable);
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
        buttonPriceText->setText(MW_ToText(currentUpgradePrice));
        buttonPriceText->setColor(color);
    }
}

void UpgradeButtonController::SetButtonName() {
    if (buttonNameLabel && upgradeVar) {
        buttonNameLabel->setText(upgradeVar->UpgradeName);
    }
}

// ==== Helpers ====

bool UpgradeButtonController::isSelected(Panel::SidePanels panelSelection) const {
    return (panelSelection & upgradeButtonShownPanels) != 0;
}

int UpgradeButtonController::storedLevel() const {
    return world().store().getInt(keyOf(Data::Level), 1);
}

std::string UpgradeButtonController::keyOf(std::string_view suffix) const {
    return upgradeVar->UpgradeName + std::string(suffix);
}

bool UpgradeButtonController::hasUpgrade() const {
    if (!upgradeVar) {
        world().log().error(
            "UpgradeButtonController.upgradeVar is empty; set it to the upgrade asset it sells",
            object().name());
    }
    return upgradeVar != nullptr;
}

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
