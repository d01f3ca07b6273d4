/*
 * Checks that a drag hint swings its rect sideways around the place it was given while game time
 * is frozen, leaving the height alone.
 */
#include "game/ui/DragHint.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

TEST(DragHint, SwingsAboutItsPlaceOnRealTimeAlsoWhileGameTimeStands) {
    engine::World world;
    engine::SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::SceneObject& hand = world.createObject("Hand", &canvas.transform());
    auto& rect = hand.addComponent<engine::UIRect>();
    rect.setPosition({100, -40});
    auto& hint = hand.addComponent<game::DragHint>();
    hint.distance = 200.0f;
    hint.period = 2.0f;
    world.time().setTimeScale(0.0f);

    struct Case {
        int frames;
        float x;
    };
    // 1/60 s a frame: a quarter swing in 30 frames, a half in 60.
    for (Case c : {Case{30, 300.0f}, Case{30, 100.0f}, Case{30, -100.0f}, Case{30, 100.0f}}) {
        // The cases continue one another: from 100 the hand goes to 300, back to 100, to -100 and
        // home again, one whole 2 s period.
        for (int i = 0; i < c.frames; ++i) {
            world.runFrame();
        }
        EXPECT_NEAR(rect.position().x, c.x, 1.0f);
        EXPECT_FLOAT_EQ(rect.position().y, -40.0f);
    }
}
