// The zones: the ring that fills while the player stands in it, a collect zone's
// production and hand-over, and a building's need lines.
#include "game/templates/arcade_idle/ZoneController.h"

#include <gtest/gtest.h>

#include <string>

#include "game/templates/arcade_idle/CollectZoneController.h"
#include "game/templates/arcade_idle/GenerateZoneController.h"
#include "tests/game/templates/arcade_idle/ArcadeIdleRig.h"

using test::ArcadeIdleRig;

namespace {

// `i` counts from 0 while the lines' names count from 1, so 0 finds "Need 1". A missing line gives
// a text that no test expects, so the comparison fails readably instead of a null pointer being
// followed.
std::string line(game::GenerateZoneController& zone, int i) {
    engine::Transform* t = zone.transform().find("Need " + std::to_string(i + 1));
    return t != nullptr ? t->object().getComponent<engine::TextMesh>()->text() : "(no line)";
}

}  // namespace

TEST(ZoneRing, AtThreeSixtyTheRingFillsInASecondAndSteppingOutEarlyEmptiesItAndGivesNothing) {
    ArcadeIdleRig rig(5.0f);
    game::CollectZoneController& pile = rig.collectZone(rig.wood, 5);
    rig.seconds(4.0f);
    ASSERT_EQ(pile.Pieces().size(), 2u);

    pile.TriggerEnterWithPlayer(*rig.player);
    rig.seconds(0.5f);
    // The arc runs down from 360 (empty) to 0 (full). Half a second at 360 degrees a second leaves
    // 180, and the tolerance of 7 covers one frame's 6 degrees.
    EXPECT_NEAR(pile.RingArc(), 180.0f, 7.0f);
    pile.TriggerExitWithPlayer();
    EXPECT_EQ(pile.RingArc(), 360.0f);
    rig.seconds(1.0f);
    EXPECT_TRUE(rig.player->collectedResources.empty());

    pile.TriggerEnterWithPlayer(*rig.player);  // from empty again
    // Had the ring kept its earlier half second, it would be full by now; from empty, 54 frames
    // leave about 36 degrees. The next 12 frames fill it and bring the first piece, but end before
    // the second, which is due 16 frames later.
    rig.seconds(0.9f);
    EXPECT_TRUE(rig.player->collectedResources.empty());
    rig.seconds(0.2f);
    EXPECT_EQ(pile.RingArc(), 0.0f);
    EXPECT_EQ(rig.player->collectedResources.size(), 1u);
}

TEST(CollectZone, FillsToItsCapacityAndShowsItsFullSignExactlyWhileFull) {
    ArcadeIdleRig rig(5.0f);
    game::CollectZoneController& pile = rig.collectZone(rig.wood, 5);
    // The rig numbers its zones from 1 and this is its first, hence "Full 1" and "Name 1".
    engine::SceneObject* full = &pile.transform().find("Full 1")->object();
    rig.seconds(8.5f);  // pieces at 1, 3, 5 and 7 s
    EXPECT_EQ(pile.transform().find("Name 1")->object().getComponent<engine::TextMesh>()->text(),
              "Wood");
    EXPECT_EQ(pile.Pieces().size(), 4u);
    EXPECT_FALSE(full->activeSelf());
    // 8.5 + 0.7 = 9.2 s, just past the fifth piece at 9 s. The 6 s after that would be time for
    // three more.
    rig.seconds(0.7f);
    EXPECT_EQ(pile.Pieces().size(), 5u);
    EXPECT_TRUE(full->activeSelf());
    rig.seconds(6.0f);
    EXPECT_EQ(pile.Pieces().size(), 5u);  // no more until one is taken

    // Once the ring is full a player takes one piece per collect time and a
    // frame (16 frames), the newest first.
    engine::Ref<engine::SceneObject> newest = pile.Pieces().front();
    pile.TriggerEnterWithPlayer(*rig.player);
    rig.seconds(1.0f);
    ASSERT_EQ(rig.player->collectedResources.size(), 1u);
    EXPECT_EQ(rig.player->collectedResources[0].first, newest);
    EXPECT_FALSE(full->activeSelf());
    rig.frames(15);
    EXPECT_EQ(rig.player->collectedResources.size(), 1u);
    rig.frames(1);
    EXPECT_EQ(rig.player->collectedResources.size(), 2u);
}

TEST(CollectZone, APieceHandedOverFinishesItsMoveToThePlayerAfterThePlayerLeaves) {
    ArcadeIdleRig rig(5.0f);
    game::CollectZoneController& pile = rig.collectZone(rig.wood, 5);
    // Away from the player, so that a move cut short would leave the piece visibly off its anchor.
    pile.transform().setPosition({4.0f, 0.0f, 0.0f});
    rig.seconds(2.0f);
    pile.TriggerEnterWithPlayer(*rig.player);
    // Going frame by frame stops as soon as the piece joins the stack, which happens before its
    // move has ended.
    while (rig.player->collectedResources.empty()) {
        rig.frames(1);
    }
    pile.TriggerExitWithPlayer();  // mid-move
    engine::SceneObject* piece = rig.player->collectedResources[0].first.get();
    rig.seconds(0.5f);
    engine::Transform& back = *rig.player->transform().find("Back");
    EXPECT_EQ(piece->transform().parent(), &back);
    EXPECT_NEAR(piece->transform().localPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(piece->transform().localPosition().y, 0.0f, 1e-4f);
    for (const engine::Ref<engine::SceneObject>& left : pile.Pieces()) {
        EXPECT_NE(left.get(), piece);
    }
}

TEST(Building, CountsItsLinesDownAsDeliveriesLandAndTakesNothingBeyondItsNeed) {
    struct Case {
        const char* what;
        std::vector<int> stoneNeeds;  // entries, all of stone
        std::vector<const char*> lines;
        int taken;
    };
    // With stone listed twice, as 2 and 1, two stones clear both lines: one stone can count for
    // both entries, so the building takes 2 and not 3. An entry already at 0 must not go below it.
    for (const Case& c : {Case{"stone 2", {2}, {"Stone 0"}, 2},
                          Case{"stone listed twice", {2, 1}, {"Stone 0", "Stone 0"}, 2},
                          Case{"nothing wanted", {0}, {"Stone 0"}, 0}}) {
        SCOPED_TRACE(c.what);
        ArcadeIdleRig rig(5.0f);
        std::vector<std::pair<std::shared_ptr<game::ArcadeIdleResources>, int>> needs;
        for (int n : c.stoneNeeds) {
            needs.emplace_back(rig.stone, n);
        }
        game::GenerateZoneController& tower = rig.building(needs);
        rig.frames(1);
        EXPECT_EQ(line(tower, 0), "Stone " + std::to_string(c.stoneNeeds[0]));
        for (int i = 0; i < 3; ++i) {
            rig.give(rig.stone);
        }
        rig.frames(30);

        tower.TriggerEnterWithPlayer(*rig.player);
        // 1.3 s is 78 frames: about 60 fill the ring, and the 18 left are enough for one landing
        // but not for two, at 16 frames a piece.
        rig.seconds(1.3f);  // the ring, then the first delivery lands
        // With a need of 0 nothing is delivered, and the text below would wrongly expect "Stone
        // -1".
        if (c.taken > 0) {
            EXPECT_EQ(line(tower, 0), "Stone " + std::to_string(c.stoneNeeds[0] - 1));
        }
        // Time enough for all three stones, with the player still in the zone, so those left over
        // were not wanted.
        rig.seconds(2.0f);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(line(tower, static_cast<int>(i)), c.lines[i]);
            EXPECT_GE(tower.neededResources[i].need, 0);
        }
        EXPECT_EQ(rig.player->collectedResources.size(), 3u - c.taken);
    }
}
