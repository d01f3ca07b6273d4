/*
 * Checks that presses, moves and releases fed to a world's Pointer show in its per-frame state
 * once the world has run its next frame. The tests feed events, call runFrame() and then read the
 * answers, in that order. A second finger is tried with multi-touch off and on, to see that the
 * first one stays in charge.
 */
#include "engine/input/Pointer.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"

using engine::Pointer;
using engine::Vec2;

TEST(Pointer, ThePrimaryPointerPressesHoldsAndReleasesFrameByFrame) {
    engine::World world;
    Pointer& p = Pointer::of(world);
    struct Step {
        const char* name;
        // Null stands for a frame without input; `at` is then unused.
        void (Pointer::*feed)(Vec2, int64_t);
        Vec2 at;
        bool pressed, held, released;
    };
    const Step steps[] = {
        {"press", &Pointer::feedDown, {100, 200}, true, true, false},
        {"drag", &Pointer::feedMove, {150, 260}, false, true, false},
        {"release", &Pointer::feedUp, {150, 260}, false, false, true},
        {"idle", nullptr, {}, false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Default arguments don't apply through a member pointer, so the id 0 is passed outright.
        if (s.feed != nullptr) {
            (p.*s.feed)(s.at, 0);
        }
        world.runFrame();
        EXPECT_EQ(p.pressedThisFrame(), s.pressed);
        EXPECT_EQ(p.held(), s.held);
        EXPECT_EQ(p.releasedThisFrame(), s.released);
    }
    // The idle row feeds nothing, so the position is still that of the release.
    EXPECT_EQ(p.position(), Vec2(150, 260));

    // A quick tap fed between two frames presses and releases in one.
    p.feedDown({10, 10});
    p.feedUp({10, 10});
    EXPECT_FALSE(p.pressedThisFrame());
    world.runFrame();
    EXPECT_TRUE(p.pressedThisFrame());
    EXPECT_TRUE(p.releasedThisFrame());
    EXPECT_FALSE(p.held());
    EXPECT_EQ(p.primaryEvents().size(), 2u);
}

TEST(Pointer, MultiTouchOffIgnoresASecondFinger) {
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
        engine::World world;
        Pointer& p = Pointer::of(world);
        p.setMultiTouch(multi);
        p.feedDown({100, 100}, 1);
        p.feedDown({800, 800}, 2);
        p.feedMove({900, 900}, 2);
        world.runFrame();
        EXPECT_EQ(p.touches().size(), multi ? 2u : 1u);
        EXPECT_EQ(p.position(), Vec2(100, 100));  // the first finger stays the primary one
        // Finger 2 is still down here, so a takeover would show as held() staying true.
        p.feedUp({100, 100}, 1);
        world.runFrame();
        EXPECT_TRUE(p.releasedThisFrame());
        EXPECT_FALSE(p.held());  // the second finger does not take over
    }
}
