// The carrying player: its capacity and max label, which pieces a building takes
// from its stack, and the level ending with the last need.
#include "game/templates/arcade_idle/IdlePlayerController.h"

#include <gtest/gtest.h>

#include "game/templates/arcade_idle/GenerateZoneController.h"
#include "tests/game/templates/arcade_idle/ArcadeIdleRig.h"

using test::ArcadeIdleRig;

// Three seconds leave ample time for a fourth piece: the ring fills in one, then a piece follows
// every 16 frames. Exactly three carried therefore means that the player refused it, not that time
// ran out.
TEST(IdlePlayerCarrying, ACapacityOfThreeRefusesTheFourthPieceAndMaxShowsExactlyAtCapacity) {
    ArcadeIdleRig rig(3.0f);
    game::CollectZoneController& pile = rig.collectZone(rig.wood, 6);
    game::GenerateZoneController& house = rig.building({{rig.wood, 5}});
    rig.seconds(8.0f);  // pieces at 1, 3, 5 and 7 s
    ASSERT_EQ(pile.Pieces().size(), 4u);

    pile.TriggerEnterWithPlayer(*rig.player);
    rig.seconds(3.0f);
    EXPECT_EQ(rig.player->collectedResources.size(), 3u);
    EXPECT_FALSE(rig.player->isAvailableForResource());
    EXPECT_FALSE(pile.Pieces().empty());  // the fourth stays in the zone
    EXPECT_TRUE(rig.maxLabel->activeSelf());
    pile.TriggerExitWithPlayer();

    // Called directly, a request hands over one piece without waiting for the building's ring. Two
    // pieces are below the capacity of three, so the label is hidden at once, with no frame run in
    // between.
    rig.player->RequestResource(house);
    EXPECT_EQ(rig.player->collectedResources.size(), 2u);
    EXPECT_FALSE(rig.maxLabel->activeSelf());
}

TEST(IdlePlayerCarrying, ABuildingThatNeedsOnlyStoneTakesTheStonesNewestFirstAndLeavesTheWood) {
    ArcadeIdleRig rig(5.0f);
    game::GenerateZoneController& tower = rig.building({{rig.stone, 5}});
    rig.frames(1);
    rig.give(rig.wood);
    engine::Ref<engine::SceneObject> olderStone(rig.give(rig.stone));
    rig.give(rig.wood);
    engine::Ref<engine::SceneObject> newerStone(rig.give(rig.stone));
    rig.frames(30);

    // From the top the stack is stone, wood, stone, wood. The first request takes the top stone;
    // the second has to reach past a wood to get the older one.
    rig.player->RequestResource(tower);
    ASSERT_EQ(rig.carried().size(), 3u);
    EXPECT_EQ(newerStone->transform().parent(), &tower.creationZoneTarget->transform());
    EXPECT_NE(olderStone->transform().parent(), &tower.creationZoneTarget->transform());
    rig.player->RequestResource(tower);
    rig.player->RequestResource(tower);  // nothing fits any more
    EXPECT_EQ(rig.carried(),
              (std::vector<game::ArcadeIdleResources*>{rig.wood.get(), rig.wood.get()}));
    EXPECT_EQ(olderStone->transform().parent(), &tower.creationZoneTarget->transform());
    // No frame has run since the requests, so the need falls from 5 to 3 as the stones leave the
    // stack, not when they land.
    EXPECT_EQ(tower.neededResources[0].need, 3);
}

TEST(IdlePlayerCarrying, TheDropThatMeetsTheLastNeedCompletesTheLevelWhenItLands) {
    ArcadeIdleRig rig(5.0f);
    game::GenerateZoneController& house = rig.building({{rig.wood, 1}});
    game::GenerateZoneController& tower = rig.building({{rig.stone, 1}});
    rig.frames(1);
    rig.give(rig.wood);
    rig.give(rig.stone);
    rig.frames(30);

    // The wood lies under the stone given after it, so the house has to take it from below the
    // top.
    rig.player->RequestResource(house);
    rig.frames(30);
    EXPECT_FALSE(rig.levelCompletedShown());  // the tower still wants its stone
    rig.player->RequestResource(tower);
    EXPECT_FALSE(rig.levelCompletedShown());  // counted, but still on its way
    rig.frames(30);
    EXPECT_TRUE(rig.levelCompletedShown());
}

TEST(IdlePlayerCarrying, ALevelWhoseBuildingsNeedNothingCompletesOnceItPlays) {
    // The rig opens on the start panel here. The building's need is 0 from the start, so only the
    // panel holds the level back.
    ArcadeIdleRig rig(3.0f, false);
    rig.building({{rig.wood, 0}});
    rig.frames(2);
    EXPECT_FALSE(rig.levelCompletedShown());  // on the start panel a level cannot end
    game::PanelManager::ShowPanel(game::Panel::gamePlayPanel, false, true);
    rig.frames(2);
    EXPECT_TRUE(rig.levelCompletedShown());
}
