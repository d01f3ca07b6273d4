/*
 * Drives a joystick with fed pointer events and checks the value it reports and where its ring and
 * knob end up. Each step feeds an event and then runs a frame, since the stick is read only after
 * the frame has handled it. The press point becomes the centre, and later moves are measured from
 * there.
 */
#include "engine/ui/Joystick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "tests/engine/ui/UIRig.h"

using engine::Joystick;
using engine::UIRect;
using engine::Vec2;

namespace {
// A joystick over the lower half of the screen with a ring and a knob.
struct Stick {
    // Declared first because the members below are initialised from it, in declaration order.
    test::UIRig rig;
    UIRect& area = rig.rect("StickArea", {0, 0}, {1080, 960});
    UIRect& ring = rig.rect("Ring", {0, 0}, {200, 200}, &area.object());
    UIRect& knob = rig.rect("Knob", {0, 0}, {80, 80}, &ring.object());
    Joystick& stick = area.object().addComponent<Joystick>();

    Stick() {
        ring.setPivot({.5f, .5f});
        knob.setPivot({.5f, .5f});
        ring.object().addComponent<engine::Image>();
        knob.object().addComponent<engine::Image>();
        stick.setRadius(100);
        stick.setBackground(&ring);
        stick.setHandle(&knob);
    }
};

void expectPoint(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}
}  // namespace

TEST(UIJoystick, ValuesAreTheHandleOffsetOverTheRadiusWithinTheUnitCircle) {
    struct Case {
        Vec2 drag;
        Vec2 value;
    };
    // A drag of (100, 100) is about 141 long, so it is scaled back to length 1: each part becomes
    // sqrt(0.5), about 0.707.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {{50, 0}, {0.5f, 0}},
        {{0, -100}, {0, -1}},
        {{300, 0}, {1, 0}},
        {{100, 100}, {d, d}},
        {{-30, 40}, {-0.3f, 0.4f}},
        {{-60, -80}, {-0.6f, -0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
        Stick s;
        Vec2 press{500, 400};
        s.rig.pointer.feedDown(press);
        s.rig.world.runFrame();
        s.rig.pointer.feedMove(press + c.drag);
        s.rig.world.runFrame();
        expectPoint(s.stick.value(), c.value);
        // The knob stops at the radius too: the 300 drag gives value 1 and leaves it at x = 500 +
        // 100, not 800.
        expectPoint(s.knob.screenPosition(), press + c.value * 100.0f);
    }
}

TEST(UIJoystick, AppearsAtThePressInsideItsAreaAndHidesOnRelease) {
    Stick s;
    engine::Screen::of(s.rig.world).setSize(540, 960);  // half scale: the radius is 50 pixels
    s.rig.world.runFrame();
    EXPECT_FALSE(s.ring.object().activeSelf());

    // At half scale the 960-unit area ends at y = 480, so 700 misses it.
    s.rig.pointer.feedDown({100, 700});  // above its area
    s.rig.world.runFrame();
    EXPECT_FALSE(s.stick.held());
    s.rig.pointer.feedUp({100, 700});

    s.rig.pointer.feedDown({100, 200});
    s.rig.world.runFrame();
    EXPECT_TRUE(s.stick.held());
    EXPECT_TRUE(s.ring.object().activeSelf());
    expectPoint(s.ring.screenPosition(), {100, 200});
    // 25 pixels over the scaled radius of 50 gives 0.5.
    s.rig.pointer.feedMove({125, 200});
    s.rig.world.runFrame();
    EXPECT_NEAR(s.stick.horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(s.stick.vertical(), 0.0f, 1e-4f);

    s.rig.pointer.feedUp({125, 200});
    s.rig.world.runFrame();
    EXPECT_FALSE(s.stick.held());
    EXPECT_EQ(s.stick.value(), Vec2(0, 0));
    EXPECT_FALSE(s.ring.object().activeSelf());
}
