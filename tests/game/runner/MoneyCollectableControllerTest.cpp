/*
 * Checks that touching a coin pays its amount once, after a delay, and pays nothing when no runner
 * game controller exists.
 */
#include "game/runner/MoneyCollectableController.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/core/GameController.h"
#include "tests/game/runner/ObstacleRig.h"
#include "tests/game/ui/LevelRig.h"

TEST(MoneyCollectableController, APickupTouchedTwiceInOnePassPaysOnceAndIsDestroyed) {
    test::ObstacleRig rig;
    test::RaiseCounter collects(game::GameController::OnCollectableCollected);
    engine::SceneObject& coin = rig.world.createObject("Coin");
    auto& box = coin.addComponent<engine::BoxCollider>();
    box.setTrigger(true);
    auto& pickup = coin.addComponent<game::MoneyCollectableController>();
    pickup.moneyAmount = 7.0f;
    rig.frames(1);

    // Two touches with no frame between them. The coin is destroyed much later, so its destruction
    // cannot be what stops the second payment.
    pickup.MoneyCollected();
    pickup.MoneyCollected();
    EXPECT_FALSE(box.enabled());
    EXPECT_EQ(collects.count, 1);
    EXPECT_EQ(rig.pickupSound->plays, 1);

    // The Ref turns false once the object is gone, while the plain reference coin must no longer
    // be used then.
    engine::Ref<engine::SceneObject> coinRef(coin);
    rig.seconds(1.4f);
    EXPECT_FLOAT_EQ(rig.banked(), 0.0f);  // banked 1 + 0.5 s after the touch
    rig.seconds(0.15f);
    EXPECT_FLOAT_EQ(rig.banked(), 7.0f);
    EXPECT_FALSE(coinRef);
}

TEST(MoneyCollectableController, WithoutARunnerGameControllerThePickupIsReportedNotPaid) {
    test::ObstacleRig rig;
    // Removed at once, before the coin is created, so the pickup never meets a controller.
    rig.world.destroyImmediate(rig.controller->object());
    engine::SceneObject& coin = rig.world.createObject("Coin");
    auto& pickup = coin.addComponent<game::MoneyCollectableController>();
    rig.frames(1);
    pickup.MoneyCollected();
    EXPECT_TRUE(rig.world.log().contains("no runner game controller"));
    EXPECT_EQ(rig.pickupSound->plays, 0);
}
