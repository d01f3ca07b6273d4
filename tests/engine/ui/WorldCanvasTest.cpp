/*
 * Checks canvases that stand in the 3D world: where they project, when they take the pointer, and
 * how their items are listed for drawing. The rig adds a camera and a panel to the plain UI rig,
 * and its onScreen helper turns canvas units into the pixel at which a test then taps. A tap takes
 * two frames, press and release, and the click counter shows whether it reached the button. Hit
 * order and draw lists are read straight from the UI system.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/math/Quat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIRig.h"

using engine::Button;
using engine::Canvas;
using engine::Vec2;
using engine::Vec3;

namespace {

// The UI rig's screen canvas plus a camera at the origin looking along +z (90
// degrees: at depth 10 the portrait screen spans x in [-5.625, 5.625] and y in
// [-10, 10]) and a world panel 10 m ahead: 200 x 100 canvas units of 1 cm, so a
// 2 x 1 m panel whose corners land on (444, 912) and (636, 1008).
struct PanelRig : test::UIRig {
    // The base rig is built before these members, so the world they create objects in already
    // exists. At depth 10 the screen's 1920 pixels cover 20 m, or 96 pixels per metre: the panel
    // is 192 x 96 pixels around (540, 960), which gives the corners named above.
    engine::Camera& camera = world.createObject("Camera").addComponent<engine::Camera>();
    Canvas& panel = addPanel("Panel", {0, 0, 10});

    PanelRig() { camera.setFieldOfView(90); }

    Canvas& addPanel(const char* name, Vec3 position, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.createObject(name, parent ? &parent->transform() : nullptr);
        auto& canvas = o.addComponent<Canvas>();
        canvas.setRenderMode(engine::CanvasRenderMode::WorldSpace);
        canvas.setReferenceResolution({200, 100});
        o.transform().setLocalScale({0.01f, 0.01f, 0.01f});
        o.transform().setPosition(position);
        return canvas;
    }

    // A 60 x 30 button on `canvas` centred on (150, 75) canvas units.
    Button& button(Canvas& canvas) {
        // The parent must be passed: without it rect would place the button under the rig's screen
        // canvas. Its centre is 120 + 60/2 = 150 and 60 + 30/2 = 75.
        return rect("Button", {120, 60}, {60, 30}, &canvas.object())
            .object()
            .addComponent<Button>();
    }

    // Where a spot of `canvas` (canvas units) shows on the screen.
    Vec2 onScreen(const Canvas& canvas, Vec2 spot) const {
        // The matrix depends on the camera because a canvas set to face it is turned from its own
        // pose.
        Vec3 world = canvas.worldMatrix(&camera).transformPoint({spot.x, spot.y, 0});
        Vec3 screen = camera.worldToScreenPoint(world);
        return {screen.x, screen.y};
    }
};

using Counter = test::ClickCounter;

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.05f);
    EXPECT_NEAR(a.y, b.y, 0.05f);
}

}  // namespace

TEST(WorldCanvas, ItsCornersProjectWhereThePanelStands) {
    struct Case {
        const char* name;
        Vec3 panelAngles;
        bool faceCamera;
        Vec3 cameraAngles;
        Vec2 bottomLeft, topRight;
    };
    // From behind, left and right swap, so the bottom-left corner lands at x 636 instead of 444.
    // The two turned panels must give the same corners as the plain one, whatever their own
    // angles.
    const Case cases[] = {
        {"facing the camera by its pose", {0, 0, 0}, false, {0, 0, 0}, {444, 912}, {636, 1008}},
        {"seen from behind", {0, 180, 0}, false, {0, 0, 0}, {636, 912}, {444, 1008}},
        {"edge-on but turned to the camera", {0, 90, 0}, true, {0, 0, 0}, {444, 912}, {636, 1008}},
        {"turned to a turned camera", {20, 70, 0}, true, {10, 30, 0}, {444, 912}, {636, 1008}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRig rig;
        rig.camera.transform().setEulerAngles(c.cameraAngles);
        // Needs the camera's angles set first: the panel goes 10 m along the turned view
        // direction, which keeps its centre at the middle of the screen.
        rig.panel.transform().setPosition(rig.camera.transform().forward() * 10.0f);
        rig.panel.transform().setEulerAngles(c.panelAngles);
        rig.panel.setFaceCamera(c.faceCamera);
        expectNear(rig.onScreen(rig.panel, {0, 0}), c.bottomLeft);
        expectNear(rig.onScreen(rig.panel, {100, 50}), {540, 960});  // centred on its object
        expectNear(rig.onScreen(rig.panel, {200, 100}), c.topRight);
    }
}

TEST(WorldCanvas, AButtonOnAPanelClicksFromATapAtItsProjectedCentre) {
    struct Case {
        const char* name;
        bool faceCamera;
        bool onAMovingGate;  // the panel rides a gate that moves after the layout
        bool flat;           // no depth scale
        Vec2 offset;         // from the projected centre, in pixels (the button is 58 wide)
        int clicks;
    };
    // The button is 0.6 m wide, about 58 pixels, so an offset of 40 is past its half width of 29.
    const Case cases[] = {
        {"at its centre", false, false, false, {0, 0}, 1},
        {"beside it", false, false, false, {40, 0}, 0},
        {"on a moved gate, at its centre", false, true, false, {0, 0}, 1},
        {"on a moved gate, where it stood", false, true, false, {0, 0}, 0},
        {"edge-on but turned to the camera", true, false, false, {0, 0}, 1},
        {"flat, at its centre", false, false, true, {0, 0}, 1},
        {"flat, beside it", false, false, true, {40, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRig rig;
        engine::SceneObject& gate = rig.world.createObject("Gate");
        Canvas& panel = c.onAMovingGate ? rig.addPanel("Gate Panel", {0, 0, 10}, &gate) : rig.panel;
        panel.transform().setEulerAngles({0, c.faceCamera ? 90.0f : 0.0f, 0});
        panel.setFaceCamera(c.faceCamera);
        if (c.flat) {
            // With no depth scale the panel's matrix has no inverse, yet a tap must still find the
            // button.
            panel.transform().setLocalScale({0.01f, 0.01f, 0.0f});
        }
        Button& button = rig.button(panel);
        Counter counter;
        button.onClick().add(&counter, &Counter::click);
        // Lays the panel out while the gate is still at the origin, so the move below comes after
        // the layout.
        rig.world.runFrame();

        // For the gate cases this is the spot before the move, (588, 984). Afterwards the button's
        // centre is at (1.5, 2.25, 15), which shows at (636, 1104), so the old spot misses it.
        Vec2 at = rig.onScreen(panel, {150, 75}) + c.offset;
        if (c.onAMovingGate) {
            gate.transform().setPosition({1, 2, 5});
            if (c.clicks == 1) {
                at = rig.onScreen(panel, {150, 75});
            }
        }
        rig.pointer.feedDown(at);
        rig.world.runFrame();
        // Nothing but the button can catch the pointer in this rig, so being over the UI and
        // clicking go together.
        EXPECT_EQ(rig.ui.pointerOverUI(), c.clicks == 1);
        rig.pointer.feedUp(at);
        rig.world.runFrame();
        EXPECT_EQ(counter.clicks, c.clicks);
    }
}

TEST(WorldCanvas, APanelTheCameraCannotSeeNeverTakesThePointer) {
    struct Case {
        const char* name;
        void (*arrange)(PanelRig&);
    };
    // Each arrangement hides a panel that would otherwise be hit. The far clip of 5, for example,
    // falls short of the panel at depth 10.
    const Case cases[] = {
        {"behind the camera",
         [](PanelRig& r) {
             r.panel.transform().setPosition({0, 0, -10});
         }},
        {"edge-on to the ray",
         [](PanelRig& r) {
             r.panel.transform().setEulerAngles({0, 90, 0});
         }},
        {"beyond the far clip", [](PanelRig& r) { r.camera.setClipPlanes(0.3f, 5.0f); }},
        {"no camera", [](PanelRig& r) { r.camera.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRig rig;
        Button& button = rig.button(rig.panel);
        Counter counter;
        button.onClick().add(&counter, &Counter::click);
        // Taken before the arrangement, so the case without a camera still taps where the button
        // used to show.
        Vec2 at = rig.onScreen(rig.panel, {150, 75});
        c.arrange(rig);
        if (rig.camera.isActiveAndEnabled()) {
            at = rig.onScreen(rig.panel, {150, 75});  // the spot it projects to, mirrored or not
        }
        rig.pointer.feedDown(at);
        rig.world.runFrame();
        EXPECT_FALSE(rig.ui.pointerOverUI());
        rig.pointer.feedUp(at);
        rig.world.runFrame();
        EXPECT_EQ(counter.clicks, 0);
    }
}

TEST(WorldCanvas, TheScreenComesFirstThenTheNearestPanel) {
    PanelRig rig;
    Canvas& near = rig.addPanel("Near", {0, 0, 10});
    Canvas& far = rig.addPanel("Far", {0, 0, 20});         // later in the list, yet behind
    // Twice the scale at twice the depth: the far button's centre projects to the same pixel as
    // the near one's, so distance has to decide.
    far.transform().setLocalScale({0.02f, 0.02f, 0.02f});  // the same size on the screen
    engine::SceneObject& farButton = rig.button(far).object();
    engine::SceneObject& nearButton = rig.button(near).object();
    // The near panel's own plain label over the spot does not catch the pointer.
    rig.rect("Label", {0, 0}, {200, 100}, &near.object()).object().addComponent<engine::Text>();
    Vec2 at = rig.onScreen(near, {150, 75});
    // A 10 x 10 box centred on the spot; on the rig's screen canvas one unit is one pixel.
    engine::SceneObject& hud = rig.rect("Hud", at - Vec2{5, 5}, {10, 10}).object();
    hud.addComponent<engine::Image>();

    // No frame runs between these calls, so each setActive must count in the very next hit test,
    // uncovering what lies behind.
    EXPECT_EQ(rig.ui.hitTest(at), &hud);
    hud.setActive(false);
    EXPECT_EQ(rig.ui.hitTest(at), &nearButton);
    nearButton.setActive(false);
    EXPECT_EQ(rig.ui.hitTest(at), &farButton);
}

TEST(WorldCanvas, PanelItemsGoToTheWorldListInCanvasUnits) {
    PanelRig rig;
    rig.rect("Hud", {0, 0}, {100, 100}).object().addComponent<engine::Image>();
    engine::SceneObject& bar = rig.rect("Bar", {120, 60}, {60, 30}, &rig.panel.object()).object();
    bar.addComponent<engine::Image>();
    bar.addComponent<engine::Text>();
    rig.world.runFrame();

    const auto& screen = rig.ui.drawList();
    ASSERT_EQ(screen.size(), 1u);
    EXPECT_FALSE(screen[0].canvas);
    const auto& world = rig.ui.worldDrawList();
    // The bar's image and text make one item each, both with the bar's rect.
    ASSERT_EQ(world.size(), 2u);
    for (const engine::UIDrawItem& item : world) {
        EXPECT_EQ(item.canvas.get(), &rig.panel);
        EXPECT_EQ(item.rect, (engine::PixelRect{120, 60, 60, 30}));
    }
    // The panel keeps the game's transform, and a widget's is its place in the world.
    EXPECT_EQ(rig.panel.transform().localScale(), (Vec3{0.01f, 0.01f, 0.01f}));
    EXPECT_EQ(rig.panel.scale(), 1.0f);
    // The bar's pivot is its bottom-left corner, (120, 60). That is (20, 10) units from the
    // panel's centre at (100, 50), or 0.2 m and 0.1 m at this scale.
    Vec3 pivot = bar.transform().position();
    EXPECT_NEAR(pivot.x, 0.2f, 1e-5f);
    EXPECT_NEAR(pivot.y, 0.1f, 1e-5f);
    EXPECT_NEAR(pivot.z, 10.0f, 1e-5f);
}
