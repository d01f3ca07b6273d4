/*
 * Hits a gate of split planks and follows the halves' angles frame by frame until they are hidden.
 * The fixture stores the halves in a flat list, two for each plank, so a test can compare the pair
 * directly. A hit starts the swing and the frames that follow play it. A second case gives the row
 * fewer planks than the damage calls for.
 */
#include "game/gameplay/gates/WoodGateController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/game/gameplay/gates/LayerGateRig.h"

namespace {

using game::WoodGateController;

// A wooden gate of five pieces with `count` planks of two halves each.
struct WoodGate {
    std::vector<engine::Transform*> halves;  // plank i's halves at 2i and 2i + 1
    test::BuiltLayerGate<WoodGateController> g;

    WoodGate(test::LayerGateRig& rig, int count) {
        g = rig.layerGate<WoodGateController>(
            "WoodGate", 2.0f, [&](WoodGateController& gate, engine::SceneObject& cover) {
                engine::SceneObject& row = rig.world.createObject("Woods", &cover.transform());
                for (int i = 0; i < count; ++i) {
                    engine::SceneObject& plank = rig.world.createObject("Plank", &row.transform());
                    for (int half = 0; half < 2; ++half) {
                        halves.push_back(
                            &rig.world.createObject("Half", &plank.transform()).transform());
                    }
                }
                gate.WoodsParent = &row;
            });
    }
};

}  // namespace

TEST(WoodGateController, AHitSwingsItsPlanksOpenAsMirrorImagesAndHidesThem) {
    test::LayerGateRig rig;
    WoodGate w(rig, 5);
    w.g.gate->LayerGateGetDamage(4.0f);  // two planks
    // Half 0 of plank 1 swings out to 135, back to 75, then on towards 90; half 1
    // mirrors it (its angles read from 360 down).
    float widest = 0.0f;
    float backSwing = 360.0f;
    // The product is taken from the left, 60 x 13 / 10 = 78 frames or 1.3 s; 13 / 10 first would
    // cut it to 60.
    for (int frame = 0; frame < 60 * 13 / 10; ++frame) {
        rig.frames(1);
        // A frame must run before this reading: at rest half 1 reads 0, which would mirror to 360
        // instead of 0.
        const float z = w.halves[2]->localEulerAngles().z;
        const float mirrored = 360.0f - w.halves[3]->localEulerAngles().z;
        if (w.halves[2]->object().activeSelf()) {
            EXPECT_NEAR(z, mirrored, 0.01f) << frame;
        }
        widest = std::max(widest, z);
        // The low point counts only once the swing has nearly peaked, or the climb from 0 would be
        // taken for the back swing.
        if (widest > 134.0f) {
            backSwing = std::min(backSwing, z);
        }
    }
    // The half degree of slack allows for the peak falling between two frames.
    EXPECT_NEAR(widest, 135.0f, 0.5f);
    EXPECT_NEAR(backSwing, 75.0f, 0.5f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(w.halves[static_cast<std::size_t>(i)]->object().activeSelf()) << i;
    }
    // Plank 2 lies beyond the hit, so it stays shown and unturned.
    EXPECT_TRUE(w.halves[4]->object().activeSelf());
    EXPECT_FLOAT_EQ(w.halves[4]->localEulerAngles().z, 0.0f);
}

TEST(WoodGateController, ARowShortOfPlanksStopsWithALogLine) {
    test::LayerGateRig rig;
    WoodGate w(rig, 2);
    w.g.gate->LayerGateGetDamage(10.0f);
    // Planks count from 0, so plank 2 is the third, the first one the row lacks.
    EXPECT_TRUE(rig.world.log().contains("WoodsParent has no plank 2"));
    rig.seconds(1.5f);
    for (engine::Transform* half : w.halves) {
        EXPECT_FALSE(half->object().activeSelf());
    }
}
