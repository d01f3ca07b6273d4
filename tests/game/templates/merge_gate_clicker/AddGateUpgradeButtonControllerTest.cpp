// The gate's buy button: priced like every upgrade, and only while the bench has
// a free slot.
#include "game/templates/merge_gate_clicker/AddGateUpgradeButtonController.h"

#include <gtest/gtest.h>

#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/ui/UpgradePanel.h"
#include "tests/game/templates/merge_gate_clicker/MergeGateRig.h"

namespace {

using game::HolderType;

// The rig with two bench slots, an in-game slot and the buy button (price 10)
// in an upgrade panel, with `money` banked.
struct BuyRig : test::MergeGateRig {
    std::shared_ptr<game::UpgradeVariable> upgrade = std::make_shared<game::UpgradeVariable>();
    game::HolderController& first = slot(HolderType::mergeArea, -3, 0);
    game::HolderController& second = slot(HolderType::mergeArea, 3, 0);
    game::HolderController& field = slot(HolderType::inGame, 0, 5);
    game::AddGateUpgradeButtonController* buy = nullptr;
    engine::Button* click = nullptr;

    explicit BuyRig(float money) {
        world.store().setFloat("Version", 1.0f);
        world.store().setFloat("TotalCurrency", money);
        upgrade->UpgradeName = "AddGate";
        upgrade->UpgradeMaxLevel = -1;
        upgrade->InitialPrice = 10;
        upgrade->upgradePrices = {10, 10, 10, 10};
        engine::SceneObject& panel = world.createObject("Upgrade Panel");
        panel.addComponent<game::UpgradePanel>();
        engine::SceneObject& o = world.createObject("Buy Gate", &panel.transform());
        o.setActive(false);
        o.addComponent<engine::UIRect>();
        click = &o.addComponent<engine::Button>();
        buy = &o.addComponent<game::AddGateUpgradeButtonController>();
        buy->upgradeVar = upgrade;
        o.setActive(true);
        frames(1);
    }
    float money() { return world.store().getFloat("TotalCurrency", 0.0f); }
};

TEST(AddGateButton, IsDisabledWithTheBenchFullEvenWithMoneyAndCountsAgainWhenAGateLands) {
    BuyRig rig(1000);
    EXPECT_TRUE(rig.click->interactable());
    rig.buy->Upgrade();
    rig.buy->Upgrade();
    EXPECT_EQ(rig.gateCount(), 2);
    EXPECT_EQ(rig.money(), 980);
    EXPECT_FALSE(rig.click->interactable()) << "every bench slot is taken";
    rig.settle();
    EXPECT_FALSE(rig.click->interactable());

    rig.drag(rig.first, rig.screenOf(rig.field));
    EXPECT_FALSE(rig.click->interactable()) << "the gate has not landed yet";
    rig.settle();
    EXPECT_TRUE(rig.click->interactable()) << "re-counted when the gate landed";
}

TEST(AddGateButton, APressThatFindsNoFreeSlotTakesNoMoneyAndMakesNothing) {
    BuyRig rig(1000);
    rig.buy->Upgrade();
    rig.settle();
    // A gate from the field takes the last bench slot; the button counts again
    // only once it lands, so a press in between still reaches the button.
    rig.gateOn(rig.field, 0);
    rig.settle();
    rig.drag(rig.field, rig.screenOf(rig.second));
    ASSERT_NE(rig.second.GetCurrentObject(), nullptr);
    ASSERT_FALSE(rig.area->IsMergeAreaEmpty());
    ASSERT_TRUE(rig.click->interactable());
    rig.buy->Upgrade();
    EXPECT_EQ(rig.money(), 990);
    EXPECT_EQ(rig.gateCount(), 2);
    EXPECT_EQ(rig.world.store().getInt("AddGateLevel", 1), 2);
    EXPECT_FALSE(rig.click->interactable());
}

TEST(AddGateButton, IsDisabledWithoutTheMoney) {
    BuyRig rig(5);
    EXPECT_FALSE(rig.click->interactable());
}

}  // namespace
