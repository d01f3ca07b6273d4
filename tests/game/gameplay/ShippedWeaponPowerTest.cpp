// The shipped "WeaponPower" upgrade against the shipped belt: every level the
// button sells has a gun model to show, and the button stops at the last one.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/gameplay/BeltController.h"
#include "game/gameplay/HoldSterController.h"
#include "game/ui/UpgradeButtonController.h"
#include "tests/game/ui/ShippedGame.h"

namespace {

constexpr const char* kButton = "Canvas/Upgrade Panel/Buttons/Weapon Power Button";
constexpr const char* kBelt = "Level/Level Manager/Level 1 Track/Runner/Follower/Player/Hand/Belt";

// The active children of `holster`, by index: -1 for none, -2 for several.
int ShownModel(const engine::Transform& holster) {
    int shown = -1;
    for (std::size_t m = 0; m < holster.childCount(); ++m) {
        if (holster.child(m).object().activeSelf()) {
            shown = shown == -1 ? static_cast<int>(m) : -2;
        }
    }
    return shown;
}

}  // namespace

TEST(ShippedWeaponPower, EveryLevelSoldHasAGunModelAndTheButtonStopsAtTheLast) {
    test::ShippedGame g;
    ASSERT_TRUE(g.start("Level 1"));
    auto* button = g.component<game::UpgradeButtonController>(kButton);
    auto* belt = g.component<game::BeltController>(kBelt);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(belt, nullptr);
    const int holsters = static_cast<int>(belt->holSters.size());
    const int models = static_cast<int>(belt->holSters[0]->transform().childCount());
    // From the first run (every holster damage 1), each purchase raises one holster by one.
    const int purchases = holsters * (models - 1);
    EXPECT_EQ(button->upgradeVar->UpgradeMaxLevel, purchases);

    g.world.store().setFloat(game::Data::TotalCurrency, 1e7f);
    game::GameController::instance->SetCollectable(0.0f);
    for (int i = 0; i < purchases; ++i) {
        g.tap(kButton);
        g.seconds(0.3f);  // the holster's swap of gun models
    }
    const float moneyAtMax = g.world.store().getFloat(game::Data::TotalCurrency);
    g.tap(kButton);  // a maxed button takes no money and raises nothing
    g.seconds(0.3f);

    EXPECT_EQ(g.world.store().getFloat(game::Data::TotalCurrency), moneyAtMax);
    EXPECT_EQ(g.world.store().getInt("WeaponPowerLevel"), purchases + 1);
    for (int h = 0; h < holsters; ++h) {
        SCOPED_TRACE(h);
        const engine::SceneObject& holster = *belt->holSters[static_cast<std::size_t>(h)];
        EXPECT_EQ(g.world.store().getInt(game::BeltController::HolsterKey(h)), models);
        EXPECT_EQ(ShownModel(holster.transform()), models - 1);
        EXPECT_EQ(holster.getComponent<game::HoldSterController>()->holdSterDamage, models);
    }
    EXPECT_FALSE(g.component<engine::Button>(kButton)->interactable());
    EXPECT_EQ(button->buttonLevelText->text(), "MAX");
    EXPECT_FALSE(button->buttonPriceText->object().activeSelf());
}
