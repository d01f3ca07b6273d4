// The window while a scene loads: it keeps showing the open scene, and the
// desktop's events that come in meanwhile reach the world after the load.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/assets/SceneLoader.h"
#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/gl/RenderRig.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSize = 120;
constexpr int kBoxes = 40;

// An assets folder holding scenes/Boxes.json (a camera with a green background
// and kBoxes boxes) and templates/Box.json; removed with the fixture.
struct BoxFiles {
    fs::path root;

    BoxFiles() {
        std::string dir = (fs::temp_directory_path() / "holster-window-XXXXXX").string();
        root = mkdtemp(dir.data()) != nullptr ? fs::path(dir) : fs::path();
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        std::string objects =
            R"({"name": "Camera", "tag": "MainCamera", "position": [0, 0, -6], "components":
                [{"type": "Camera", "fields": {"backgroundColor": [0, 1, 0, 1]}}]})";
        for (int i = 0; i < kBoxes; ++i) {
            objects +=
                R"(, {"name": "Box )" + std::to_string(i) +
                R"(", "components": [{"type": "MeshRenderer", "fields": {"primitive": 1}}]})";
        }
        std::ofstream(root / "scenes/Boxes.json") << R"({"objects": [)" << objects << "]}";
        std::ofstream(root / "templates/Box.json")
            << R"({"objects": [{"name": "Box", "components": [{"type": "MeshRenderer"}]}]})";
    }
    ~BoxFiles() { fs::remove_all(root); }
};

TEST(WindowTest, KeepsShowingTheOpenSceneWhileASceneLoads) {
    test::RenderRig rig(kSize, kSize);
    if (!rig.display.running()) {
        GTEST_SKIP() << rig.display.problem();
    }
    ASSERT_TRUE(rig.window) << "window on the virtual display: " << rig.problem;
    BoxFiles files;
    ASSERT_FALSE(files.root.empty());
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    engine::addRenderTypes(components, assetTypes);
    engine::AssetLibrary assets(engine::AssetFolder(files.root), assetTypes);
    auto loader = std::make_shared<engine::SceneLoader>(assets);
    engine::World world;
    world.log().setStderr(false);
    world.setRegistry(&components);
    world.scenes().setSource(std::make_shared<engine::FileSceneSource>(loader));
    rig.window->resizeScreen(world);
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    engine::SceneObject& old = world.createObject("Old Camera");
    old.setTag(engine::Camera::kMainTag);
    old.addComponent<engine::Camera>().setBackgroundColor({1, 0, 0});
    world.runFrame();

    // Each time the window shows a picture during the load: what is live, and the
    // picture's middle pixel; the first time, a click comes in from the desktop.
    int shown = 0;
    bool onlyOldSceneLive = true;
    bool showsOldScene = true;
    rig.window->keepAliveWhileLoading(
        world,
        [&] {
            renderer.onEndFrame(world);
            onlyOldSceneLive = onlyOldSceneLive && world.find("Old Camera") != nullptr &&
                               world.find("Box 0") == nullptr;
            test::Frame frame{kSize, kSize, renderer.readPixels(world)};
            showsOldScene = showsOldScene && frame.at(kSize / 2, kSize / 2)[0] == 255;
            if (shown++ == 0) {
                SDL_Event click{};
                click.type = SDL_MOUSEBUTTONDOWN;
                click.button.button = SDL_BUTTON_LEFT;
                click.button.state = SDL_PRESSED;
                click.button.x = kSize / 2;
                click.button.y = kSize / 2;
                SDL_PushEvent(&click);
            }
        },
        std::chrono::steady_clock::duration::zero());
    ASSERT_TRUE(world.loadSceneNow("Boxes"));

    EXPECT_GE(shown, kBoxes) << "a picture between the objects built";
    EXPECT_TRUE(onlyOldSceneLive) << "the new objects went live before the load ended";
    EXPECT_TRUE(showsOldScene) << "the pictures during the load show the open scene";
    EXPECT_NE(world.find("Box 0"), nullptr);
    rig.window->pumpEvents(world);
    world.runFrame();
    EXPECT_TRUE(engine::Pointer::of(world).pressedThisFrame()) << "the click during the load";
    // A template copied by game code outside a scene load shows nothing.
    int before = shown;
    ASSERT_NE(loader->loadTemplate(world, "templates/Box.json"), nullptr);
    EXPECT_EQ(shown, before);
}

}  // namespace
