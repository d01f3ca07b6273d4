/*
 * Checks how the parts of a picture light up as the fill edge of a bar passes over them. The share
 * arithmetic is tried alone first, then in a small hand-built canvas where the bar's fill amount
 * is set and one frame carries it to the parts. The last test wins a level of the shipped game and
 * reads the same effect from its reward picture.
 */
#include "game/ui/FillReveal.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/core/GameController.h"
#include "tests/game/ui/ShippedGame.h"

TEST(FillReveal, APartShowsItsShareLeftOfTheEdge) {
    struct Case {
        float left, width, edge, fill;
    };
    // The share is the covered width over the whole: edge 120 over a part from 100 to 150 gives 20
    // / 50 = 0.4. A part of zero width has no share to divide, so it counts as full once the edge
    // is past it.
    for (Case c : {Case{100, 50, 90, 0}, Case{100, 50, 100, 0}, Case{100, 50, 120, 0.4f},
                   Case{100, 50, 150, 1}, Case{100, 50, 400, 1}, Case{100, 0, 101, 1}}) {
        EXPECT_FLOAT_EQ(game::FillReveal::PartFill(c.left, c.width, c.edge), c.fill)
            << c.left << " " << c.width << " " << c.edge;
    }
}

TEST(FillReveal, PartsFollowTheBarsFillEdgeAcrossThePicture) {
    engine::World world;
    engine::SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::SceneObject& bar = world.createObject("Bar", &canvas.transform());
    bar.addComponent<engine::UIRect>().setSize({400, 400});
    auto& barImage = bar.addComponent<engine::Image>();
    engine::SceneObject& picture = world.createObject("Picture", &bar.transform());
    auto& pictureRect = picture.addComponent<engine::UIRect>();
    pictureRect.setAnchors({0, 0}, {1, 1});
    pictureRect.setSize({0, 0});
    // A left part over the bar's left quarter and a right one over its right half.
    auto part = [&](const char* name, float from, float to) -> engine::Image& {
        engine::SceneObject& o = world.createObject(name, &picture.transform());
        auto& r = o.addComponent<engine::UIRect>();
        r.setAnchors({from, 0}, {to, 1});
        r.setSize({0, 0});
        return o.addComponent<engine::Image>();
    };
    engine::Image& left = part("Left", 0, 0.25f);
    engine::Image& right = part("Right", 0.5f, 1);
    picture.addComponent<game::FillReveal>().source = &barImage;

    // The bar is 400 wide, so its edge stands at 50, halfway through the left part (0 to 100). At
    // 0.75 it stands at 300, halfway through the right part (200 to 400).
    barImage.setFillAmount(0.125f);
    world.runFrame();
    EXPECT_NEAR(left.fillAmount(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(right.fillAmount(), 0.0f);
    barImage.setFillAmount(0.75f);
    world.runFrame();
    EXPECT_FLOAT_EQ(left.fillAmount(), 1.0f);
    EXPECT_NEAR(right.fillAmount(), 0.5f, 1e-4f);
}

TEST(FillReveal, TheShippedRewardHandFillsInWithTheUnlockBar) {
    test::ShippedGame g;
    ASSERT_TRUE(g.start("Level 1"));
    g.tap("Canvas/Start Panel/Start Area");
    game::GameController::instance->LevelCompleted();
    g.seconds(2);
    const std::string card = "Canvas/Level Completed Panel/Safe Area/Progress Slider/Picture/";
    // The trailing slash suits the child paths below; the bar is the picture itself, so its lookup
    // drops that slash.
    auto* bar = g.component<engine::Image>(card.substr(0, card.size() - 1));
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->fillAmount(), 1.0f / 3, 0.011f);
    // A third in, the thumb on the left is mostly shown; the little finger, on the
    // right, is still dark.
    const float thumb = g.component<engine::Image>(card + "Reveal/Next Hand/Thumb")->fillAmount();
    EXPECT_GT(thumb, 0.5f);
    EXPECT_LT(thumb, 1.0f);
    EXPECT_FLOAT_EQ(
        g.component<engine::Image>(card + "Reveal/Next Hand/Little Finger")->fillAmount(), 0);
    EXPECT_TRUE(g.errors().empty());
}
