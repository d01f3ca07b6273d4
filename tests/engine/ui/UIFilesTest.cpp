/*
 * Loads two scene files through the real loader and checks that UI components come out with the
 * values, corrections and log messages expected. Both tests follow the same order: register the UI
 * types, load the file, adopt its root objects into the world, then run one frame before reading
 * rects or draw lists. The first covers widgets on a screen canvas, the second a canvas placed in
 * the world.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetFolder.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UITypes.h"
#include "tests/engine/ui/UIRig.h"
#include "tests/support/FileWorld.h"

TEST(UIFiles, WidgetsReadTheirFieldsFromSceneFiles) {
    test::FileWorld files("tests/engine/ui/fixtures");
    // Registered before the load, because the scene file names these component types.
    engine::addUITypes(files.components);
    engine::World& world = files.world;

    auto roots = files.loader.loadFile(world, "scenes/Hud.json");
    ASSERT_TRUE(roots && roots->size() == 1u);
    engine::SceneObject& hud = *roots->front();
    world.adopt(hud);
    world.runFrame();

    engine::SceneObject& progress = hud.transform().find("Progress")->object();
    engine::PixelRect bar = progress.getComponent<engine::UIRect>()->screenRect();
    EXPECT_EQ(bar, (engine::PixelRect{240, 1850, 600, 30}));
    // The log must also name the field, so a fill that ends at 1 here is not settled silently.
    EXPECT_EQ(progress.getComponent<engine::Image>()->fillAmount(), 1.0f);
    EXPECT_TRUE(world.log().contains("Image.fillAmount"));

    auto* stick = hud.transform().find("StickArea")->object().getComponent<engine::Joystick>();
    EXPECT_EQ(stick->radius(), 120.0f);
    // activeSelf is the ring's own flag, so an inactive parent could not make this pass.
    EXPECT_FALSE(hud.transform().find("StickArea/Ring")->object().activeSelf());

    engine::SceneObject& speed = hud.transform().find("Speed")->object();
    EXPECT_EQ(speed.getComponent<engine::TextInput>()->text(), "1.5");
    EXPECT_EQ(speed.getComponent<engine::TextInput>()->hint(), "speed");
    EXPECT_FALSE(speed.getComponent<engine::Button>()->interactable());
    EXPECT_EQ(speed.getComponent<engine::Text>()->alignment(), engine::TextAlignment::Right);
    EXPECT_EQ(speed.getComponent<engine::Text>()->verticalAlignment(),
              engine::VerticalAlignment::Bottom);
}

TEST(UIFiles, AWorldCanvasLoadsOnTheObjectItStandsOn) {
    test::FileWorld files("tests/engine/ui/fixtures");
    engine::addUITypes(files.components);
    engine::World& world = files.world;

    auto roots = files.loader.loadFile(world, "scenes/CratePanel.json");
    ASSERT_TRUE(roots && roots->size() == 2u);
    // Both roots are adopted before the frame runs, since the checks below need the panel laid out
    // and the odd canvas handled.
    for (engine::SceneObject* root : *roots) {
        world.adopt(*root);
    }
    world.runFrame();

    auto* panel =
        roots->front()->transform().find("Panel")->object().getComponent<engine::Canvas>();
    EXPECT_TRUE(panel->isWorldSpace());
    EXPECT_TRUE(panel->faceCamera());
    EXPECT_EQ(panel->size(), engine::Vec2(400, 100));
    // At this scale the 400 x 100 canvas measures 2 x 0.5 world units.
    EXPECT_EQ(panel->transform().localScale(), (engine::Vec3{0.005f, 0.005f, 0.005f}));
    EXPECT_FALSE(world.log().contains("not on a root object"));
    engine::UISystem& ui = engine::UISystem::of(world);
    EXPECT_TRUE(ui.drawList().empty());
    ASSERT_EQ(ui.worldDrawList().size(), 2u);
    // The rect is in the panel's canvas units, not pixels: margins of 50 at the sides and 30 above
    // and below centre it in 400 x 100.
    EXPECT_EQ(ui.worldDrawList()[0].rect, (engine::PixelRect{50, 30, 300, 40}));

    // The last root carries render mode 7, which is reported in the log and leaves the canvas out
    // of world space.
    auto* odd = roots->back()->getComponent<engine::Canvas>();
    EXPECT_FALSE(odd->isWorldSpace());
    EXPECT_TRUE(world.log().contains("Canvas.renderMode 7"));
}
