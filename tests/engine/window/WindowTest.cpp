// The window while a scene loads: it keeps showing the open scene, and the
// desktop's events that come in meanwhile reach the world after the load. The
// keyboard: typing, erasing and ending the edit of the focused text input. A
// safe area asked for is kept when the window sizes the screen.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/assets/SceneLoader.h"
#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneObject.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/gl/RenderRig.h"
#include "tests/support/Recorder.h"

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

// Puts `text` on SDL's queue as typed text.
void pushText(const char* text) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strncpy(typed.text.text, text, sizeof(typed.text.text) - 1);
    SDL_PushEvent(&typed);
}

// Puts a press of `key` on SDL's queue; `repeat` as when the key is held.
void pushKey(SDL_Keycode key, bool repeat = false) {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.state = SDL_PRESSED;
    press.key.repeat = repeat ? 1 : 0;
    press.key.keysym.sym = key;
    SDL_PushEvent(&press);
}

// A decimal input across the bottom of a canvas, its label, and a recorder of the
// application's pauses, in a world sized to the rig's window.
struct TypingScene {
    test::Journal pauses;  // before the world: its teardown still writes here
    std::vector<std::string> ended;
    engine::World world;
    engine::TextInput* input = nullptr;
    engine::Text* label = nullptr;

    explicit TypingScene(engine::Window& window) {
        world.log().setStderr(false);
        window.resizeScreen(world);
        engine::SceneObject& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>().setReferenceResolution({kSize, kSize});
        engine::SceneObject& field = world.createObject("Field", &canvas.transform());
        auto& rect = field.addComponent<engine::UIRect>();
        rect.setAnchors({0, 0}, {1, 0});
        rect.setPivot({0, 0});
        rect.setSize({0, kSize / 2});
        label = &world.createObject("Text", &field.transform()).addComponent<engine::Text>();
        input = &field.addComponent<engine::TextInput>();
        input->setKind(engine::TextKind::Decimal);
        input->setTextLabel(label);
        input->onEndEdit().addOwned(&ended, [this](const std::string& t) { ended.push_back(t); });
        world.createObject("Pauses").addComponent<test::Recorder>(&pauses, "app");
        world.runFrame();
    }

    // Taps the field (in the lower half of the screen) and lets the window see the focus.
    void focusField(engine::Window& window) {
        engine::Pointer::of(world).feedDown({kSize / 2.0f, kSize / 4.0f});
        engine::Pointer::of(world).feedUp({kSize / 2.0f, kSize / 4.0f});
        world.runFrame();
        window.pumpEvents(world);
    }

    // The application pauses and resumes the recorder saw.
    std::vector<std::string> pausesSeen() const {
        std::vector<std::string> out;
        for (const std::string& note : pauses) {
            if (note == "app.pause" || note == "app.resume") {
                out.push_back(note);
            }
        }
        return out;
    }
};

TEST(WindowTest, TheKeyboardTypesIntoTheFocusedInputAndEndsItsEdit) {
    test::RenderRig rig(kSize, kSize);
    if (!rig.display.running()) {
        GTEST_SKIP() << rig.display.problem();
    }
    ASSERT_TRUE(rig.window) << "window on the virtual display: " << rig.problem;
    TypingScene scene(*rig.window);
    engine::Window& window = *rig.window;
    window.pumpEvents(scene.world);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no text input while nothing is focused";
    pushText("7");
    window.pumpEvents(scene.world);
    EXPECT_EQ(scene.input->text(), "") << "typing with nothing focused";

    scene.focusField(window);
    ASSERT_EQ(engine::UISystem::of(scene.world).focusedInput(), scene.input);
    EXPECT_TRUE(SDL_IsTextInputActive());
    pushText("4x2.5");  // the input's own filter drops the "x"
    pushKey(SDLK_BACKSPACE);
    pushKey(SDLK_BACKSPACE, true);
    pushText("7");
    window.pumpEvents(scene.world);
    EXPECT_EQ(scene.input->text(), "427");
    EXPECT_EQ(scene.label->text(), "427");
    EXPECT_TRUE(scene.ended.empty());

    pushKey(SDLK_RETURN);
    window.pumpEvents(scene.world);
    EXPECT_EQ(scene.ended, std::vector<std::string>{"427"});
    EXPECT_EQ(engine::UISystem::of(scene.world).focusedInput(), nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "stopped once the edit ended";

    // Escape ends an edit without pausing; with nothing focused it pauses.
    scene.focusField(window);
    pushKey(SDLK_ESCAPE);
    window.pumpEvents(scene.world);
    EXPECT_EQ(scene.ended, (std::vector<std::string>{"427", "427"}));
    EXPECT_TRUE(scene.pausesSeen().empty()) << "Escape during an edit";
    pushKey(SDLK_ESCAPE);
    window.pumpEvents(scene.world);
    EXPECT_EQ(scene.pausesSeen(), std::vector<std::string>{"app.pause"});
}

// A handler of the input's events that throws is logged with the input's name;
// the pump survives and takes in the events after it.
TEST(WindowTest, AThrowingInputHandlerIsLoggedAndThePumpGoesOn) {
    test::RenderRig rig(kSize, kSize);
    if (!rig.display.running()) {
        GTEST_SKIP() << rig.display.problem();
    }
    ASSERT_TRUE(rig.window) << "window on the virtual display: " << rig.problem;
    TypingScene scene(*rig.window);
    scene.world.log().setCapture(true);
    scene.input->onChanged().addOwned(
        &scene, [](const std::string&) { throw std::runtime_error("bad digit"); });
    scene.focusField(*rig.window);
    pushText("1");
    pushKey(SDLK_RETURN);
    rig.window->pumpEvents(scene.world);
    EXPECT_TRUE(scene.world.log().contains("TextInput.type threw: bad digit"));
    EXPECT_EQ(scene.ended, std::vector<std::string>{"1"}) << "the Enter after it";
}

}  // namespace

TEST(WindowTest, ASafeAreaAskedForBeforeTheWindowSizesTheScreenSurvivesIt) {
    test::RenderRig rig(kSize, kSize);
    if (!rig.display.running()) {
        GTEST_SKIP() << rig.display.problem();
    }
    ASSERT_TRUE(rig.window) << "window on the virtual display: " << rig.problem;
    engine::World world;
    engine::Screen& screen = engine::Screen::of(world);
    screen.setSafeArea({0, 0, kSize, kSize - 20});  // a notch along the top
    rig.window->resizeScreen(world);                // 1080 x 1920 to the window's size
    EXPECT_EQ(screen.width(), kSize);
    EXPECT_EQ(screen.safeArea(), (engine::PixelRect{0, 0, kSize, kSize - 20}));
}
