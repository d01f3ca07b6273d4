// holster: the game. With a display and no headless option it opens a window and
// plays; with --screenshot it renders a number of frames off-screen into a PNG.
// Headless (no display, --headless, --script or --frames) it runs on the
// fixed-step clock: a session script (docs/SCRIPTING.md), or a scene played for a
// number of frames with a summary printed. --check-layout lists the texts of the
// shipped panels that do not fit their boxes (app/LayoutCheck.h). --mode picks the
// game mode (game/modes/GameModes.h): its build list, store file and types. The
// options are read and checked by app/CommandLine.h. Window play starts in the
// mode of --mode, else the one last chosen on the mode picker, and a choice there
// ends the game and starts the chosen mode in the same window (app/ModeSwitch.h).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "app/LayoutCheck.h"
#include "app/ModeSwitch.h"
#include "app/SafeAreaOption.h"
#include "engine/analytics/Heron.h"
#include "engine/audio/Audio.h"
#include "engine/gl/OpenGLRenderer.h"
#include "engine/gl/PngWriter.h"
#include "engine/haptics/Haptics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptSession.h"
#include "engine/store/SettingsStore.h"
#include "engine/window/Window.h"
#include "game/modes/GameModes.h"
#include "game/modes/ModeChoice.h"
#include "game/ui/ModePicker.h"

namespace {

using Options = app::CommandLine;

// Error lines the run has logged so far.
std::size_t errorCount(engine::World& world) {
    std::size_t n = 0;
    for (const engine::LogEntry& e : world.log().entries()) {
        n += e.level == engine::LogLevel::Error ? 1 : 0;
    }
    return n;
}

// Prints where a headless run ended: the scene, the time played and the progress the
// mode stored.
void printSummary(engine::World& world, const game::GameMode& mode) {
    std::printf("scene: %s\nframes: %lld\ngame time: %.2f s\nobjects: %zu\n",
                world.scenes().activeSceneName().c_str(), world.time().frameCount(),
                world.time().time(), world.objectCount());
    engine::SettingsStore& store = world.store();
    for (const game::GameMode::SummaryKey& line : mode.summary) {
        if (line.kind == game::GameMode::SummaryKey::Kind::Int) {
            std::printf("%s: %d\n", line.label.c_str(),
                        store.getInt(line.key, static_cast<int>(line.fallback)));
        } else {
            std::printf(
                "%s: %g\n", line.label.c_str(),
                static_cast<double>(store.getFloat(line.key, static_cast<float>(line.fallback))));
        }
    }
    std::printf("errors logged: %zu\n", errorCount(world));
}

// Plays `scene` for `frames` frames and prints what happened.
int playScene(engine::World& world, const game::GameMode& mode, const std::string& scene,
              long long frames) {
    world.log().setCapture(true);
    if (!world.loadSceneNow(scene)) {
        return 1;
    }
    for (long long i = 0; i < frames; ++i) {
        world.runFrame();
    }
    printSummary(world, mode);
    return 0;
}

// The window the run draws into: hidden for a screenshot, shown for play with a
// display, none for headless runs (or when it cannot open; `failed` says whether
// that ends the run).
std::unique_ptr<engine::Window> openWindow(const Options& options, bool& failed) {
    bool shot = !options.screenshot.empty();
    bool play = !options.headless && !options.frames && options.script.empty() &&
                std::getenv("DISPLAY") != nullptr;
    if (!shot && !play) {
        return nullptr;
    }
    std::string problem;
    engine::Window::Options window;
    window.hidden = shot;
    std::unique_ptr<engine::Window> opened = engine::Window::open(window, problem);
    if (!opened) {
        failed = shot;
        std::fprintf(stderr, "holster: %s%s\n", problem.c_str(), shot ? "" : "; playing headless");
    }
    return opened;
}

// Saves the frame `renderer` drew last to `file`.
int savePicture(engine::World& world, engine::OpenGLRenderer& renderer, const std::string& file) {
    engine::Screen& screen = engine::Screen::of(world);
    std::string problem =
        engine::PngWriter::write(file, screen.width(), screen.height(), renderer.readPixels(world));
    if (!problem.empty()) {
        std::fprintf(stderr, "holster: %s\n", problem.c_str());
        return 1;
    }
    std::printf("screenshot: %s (%d x %d, %lld frames)\n", file.c_str(), screen.width(),
                screen.height(), world.time().frameCount());
    return 0;
}

// The scene drawn `frames` times into `window`'s context, then saved to `file`.
int screenshot(engine::World& world, const std::string& scene, long long frames,
               engine::Window& window, const std::string& file) {
    window.resizeScreen(world);
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    if (!world.loadSceneNow(scene)) {
        return 1;
    }
    for (long long i = 0; i < frames; ++i) {
        world.runFrame();
    }
    return savePicture(world, renderer, file);
}

// Runs a session script and prints the run's summary. With a window, every frame
// is drawn and the last one is saved to `shotFile`: a picture of where the script
// left the game.
int runScript(engine::World& world, const game::GameMode& mode, const std::string& scene,
              const std::string& script, engine::Window* window, const std::string& shotFile) {
    engine::OpenGLRenderer* renderer = nullptr;
    if (window != nullptr) {
        window->resizeScreen(world);
        renderer = &world.addSystem<engine::OpenGLRenderer>(world);
    }
    engine::ScriptSession session(world, std::cout, scene);
    bool failed = session.runFile(script).has_value();
    std::cout.flush();
    printSummary(world, mode);
    if (renderer != nullptr && savePicture(world, *renderer, shotFile) != 0) {
        failed = true;
    }
    return failed ? 1 : 0;
}

// One frame at the game's target frame rate (60 a second when it sets none).
std::chrono::microseconds framePeriod(engine::World& world) {
    int fps = world.time().targetFrameRate();
    return std::chrono::microseconds(1'000'000 / (fps > 0 ? fps : 60));
}

// Plays in `window` until the player closes it or chooses a mode on the picker
// (`modes`, the game then ends after that frame). While a scene loads, the window
// keeps answering the desktop and shows the open scene again every frame period.
int playWindow(engine::World& world, const std::string& scene, engine::Window& window,
               const app::ModeSwitch& modes) {
    window.resizeScreen(world);
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    window.keepAliveWhileLoading(
        world, [&] { renderer.onEndFrame(world); }, framePeriod(world));
    engine::Audio::of(world).openDevice();
    engine::Haptics::of(world).useGameController();
    if (!world.loadSceneNow(scene)) {
        return 1;
    }
    while (modes.chosen() == nullptr && window.pumpEvents(world)) {
        auto frameStart = std::chrono::steady_clock::now();
        world.runFrame();
        window.swap();
        std::this_thread::sleep_until(frameStart + framePeriod(world));
    }
    return 0;
}

// How the game is set up for the chosen mode: its build list and types, the store
// file `settings` ("" keeps it in memory).
engine::HeadlessGame::Options gameOptions(const Options& options, const game::GameMode& mode,
                                          const std::string& settings, bool realClock) {
    return {options.assets, settings, options.seed, realClock, mode.buildList};
}

// The layout check on the fixed-step clock, with the store in memory so every
// run starts from the first-run defaults.
int runLayoutCheck(const Options& options) {
    engine::HeadlessGame game(gameOptions(options, *options.mode, options.settings, false),
                              options.mode->registerTypes);
    game.world().log().setStderr(false);
    return app::checkLayout(game.world(), std::cout);
}

// Plays one game of `mode`: a session script, a screenshot, window play (with
// `modes` listening for the picker's choice) or a headless run of frames.
int playGame(const Options& options, const game::GameMode& mode, engine::Window* window,
             const app::ModeSwitch* modes) {
    bool scripted = !options.script.empty();
    // Scripted runs keep the store in memory unless told otherwise, so they replay.
    std::string settings = options.settings.empty() && !scripted
                               ? engine::SettingsStore::defaultPath(mode.storeFile)
                               : options.settings;
    bool playsInWindow = modes != nullptr;
    engine::HeadlessGame game(gameOptions(options, mode, settings, playsInWindow),
                              mode.registerTypes);
    game::ModePicker::currentMode.in(game.world()) = mode.name;
    std::string events =
        options.analytics.empty() ? engine::Heron::defaultEventsPath() : options.analytics;
    engine::Heron::of(game.world()).initialize(events, options.assets + "/remote_values.json");
    // The screen takes the run's size before the safe area is checked against it.
    if (window) {
        window->resizeScreen(game.world());
    }
    std::string problem;
    if (!app::SafeAreaOption::apply(game.world(), options.safeArea, problem)) {
        std::fprintf(stderr, "holster: %s\n", problem.c_str());
        return 2;
    }
    std::string scene = options.scene.empty() ? game.firstScene() : options.scene;
    if (scene.empty()) {
        std::fprintf(stderr, "holster: no scene to play in %s/%s\n", options.assets.c_str(),
                     mode.buildList.c_str());
        return 1;
    }
    if (scripted) {
        return runScript(game.world(), mode, scene, options.script, window, options.screenshot);
    }
    if (window && !options.screenshot.empty()) {
        return screenshot(game.world(), scene, options.frames.value_or(1), *window,
                          options.screenshot);
    }
    if (window && modes != nullptr) {
        return playWindow(game.world(), scene, *window, *modes);
    }
    return playScene(game.world(), mode, scene, options.frames.value_or(600));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string refused;
    if (!app::CommandLine::parse(argc, argv, options, refused)) {
        std::fprintf(stderr, "holster: %s\n", refused.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (options.assets.empty()) {
        options.assets = HOLSTER_SOURCE_DIR "/assets";
    }
    bool scripted = !options.script.empty();
    if (options.checkLayout) {
        return runLayoutCheck(options);
    }
    // Opened before the game, so the renderer's context outlives the world.
    bool failed = false;
    std::unique_ptr<engine::Window> window = openWindow(options, failed);
    if (failed) {
        return 1;
    }
    bool playsInWindow = window && options.screenshot.empty() && !scripted;
    if (!playsInWindow) {
        return playGame(options, *options.mode, window.get(), nullptr);
    }
    std::string choicePath = game::ModeChoice::defaultPath();
    engine::Log launchLog;
    const game::GameMode* mode = &app::ModeSwitch::launchMode(
        options.modeGiven ? options.mode : nullptr, choicePath, launchLog);
    for (;;) {
        app::ModeSwitch modes(choicePath, launchLog);
        int status = playGame(options, *mode, window.get(), &modes);
        if (modes.chosen() == nullptr) {
            return status;
        }
        // The chosen mode starts afresh: its first scene, its own store file.
        mode = modes.chosen();
        options.scene.clear();
        options.settings.clear();
    }
}
