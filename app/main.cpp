// holster: the game. With a display and no headless option it opens a window and
// plays; with --screenshot it renders a number of frames off-screen into a PNG.
// Headless (no display, --headless, --script or --frames) it runs on the
// fixed-step clock: a session script (docs/SCRIPTING.md), or a scene played for a
// number of frames with a summary printed. --check-layout lists the texts of the
// shipped panels that do not fit their boxes (app/LayoutCheck.h). --mode picks the
// game mode (game/modes/GameModes.h): its build list, store file and types.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "app/LayoutCheck.h"
#include "engine/analytics/Heron.h"
#include "engine/audio/Audio.h"
#include "engine/gl/OpenGLRenderer.h"
#include "engine/gl/PngWriter.h"
#include "engine/haptics/Haptics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptParser.h"
#include "engine/script/ScriptSession.h"
#include "engine/store/SettingsStore.h"
#include "engine/window/Window.h"
#include "game/modes/GameModes.h"

namespace {

// Most frames `--frames` plays, as many as one `frames` command of a script.
constexpr unsigned long long kMaxFrames = engine::ScriptParser::kMaxFrames;

struct Options {
    const game::GameMode* mode = &game::GameModes::main();
    std::string assets = HOLSTER_SOURCE_DIR "/assets";
    std::string scene;     // empty: the first scene of the build list
    std::string settings;  // empty: see printUsage
    std::string script;
    std::string analytics;  // empty: the player's data directory
    uint64_t seed = engine::Random::kDefaultSeed;
    std::string screenshot;  // PNG to write after --frames frames (default 1)
    bool headless = false;
    bool checkLayout = false;
    std::optional<long long> frames;
};

void printUsage() {
    std::printf(
        "usage: holster [--mode NAME] [--script FILE] [--assets DIR] [--scene NAME]\n"
        "               [--settings FILE] [--analytics FILE] [--seed N] [--frames N]\n"
        "               [--headless] [--screenshot FILE] [--check-layout]\n"
        "  with a display and none of --headless, --script, --frames: opens a 540 x 960\n"
        "  window (F11 fullscreen, Escape pauses)\n"
        "  --mode NAME      game mode to play: %s (default %s)\n"
        "  --headless       plays without a window even where there is a display\n"
        "  --screenshot FILE renders --frames frames (default 1) off-screen, writes a PNG;\n"
        "                   with --script, the frame where the script ends\n"
        "  --script FILE    runs a session script (docs/SCRIPTING.md), prints its queries\n"
        "                   and a summary\n"
        "  --assets DIR     folder with the build lists, scenes/ and templates/ (default: the "
        "project's assets)\n"
        "  --scene NAME     scene to start (default: the first of the build list)\n"
        "  --settings FILE  settings store file (default: in memory with --script, else the\n"
        "                   mode's file in the player's data directory)\n"
        "  --analytics FILE analytics events file (default: the player's data directory)\n"
        "  --seed N         random seed (default %llu)\n"
        "  --frames N       without --script: frames to play (default 600, 10 s at 60 a "
        "second)\n"
        "  --check-layout   shows every panel of every scene of the build list at 1080 x 1920\n"
        "                   and 540 x 960 and lists each shown text that overflows its box\n"
        "                   or overlaps another element; exit status 0 when none, else 1\n",
        game::GameModes::names().c_str(), game::GameModes::kDefaultMode,
        static_cast<unsigned long long>(engine::Random::kDefaultSeed));
}

// A whole number from 0 to `max` from the command line, or nothing (after a message):
// digits only, so a sign, a space or a value past `max` is refused, not wrapped.
std::optional<unsigned long long> wholeNumber(const char* option, const char* text,
                                              unsigned long long max) {
    errno = 0;
    char* end = nullptr;
    unsigned long long n = std::strtoull(text, &end, 10);
    bool digitsOnly = *text >= '0' && *text <= '9' && *end == '\0';
    if (!digitsOnly || errno == ERANGE || n > max) {
        std::fprintf(stderr, "holster: %s needs a whole number from 0 to %llu, got '%s'\n", option,
                     max, text);
        return std::nullopt;
    }
    return n;
}

// Reads the command line; false (after a message) when it cannot be understood.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            printUsage();
            std::exit(0);
        } else if (arg == "--mode" && hasValue) {
            options.mode = game::GameModes::find(argv[++i]);
            if (options.mode == nullptr) {
                std::fprintf(stderr, "holster: unknown mode '%s'; the modes are: %s\n", argv[i],
                             game::GameModes::names().c_str());
                return false;
            }
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--check-layout") {
            options.checkLayout = true;
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--script" && hasValue) {
            options.script = argv[++i];
        } else if (arg == "--assets" && hasValue) {
            options.assets = argv[++i];
        } else if (arg == "--scene" && hasValue) {
            options.scene = argv[++i];
        } else if (arg == "--analytics" && hasValue) {
            options.analytics = argv[++i];
        } else if (arg == "--settings" && hasValue) {
            options.settings = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            std::optional<unsigned long long> n = wholeNumber("--seed", argv[++i], std::numeric_limits<uint64_t>::max());
            if (!n) {
                return false;
            }
            options.seed = *n;
        } else if (arg == "--frames" && hasValue) {
            std::optional<unsigned long long> n = wholeNumber("--frames", argv[++i], kMaxFrames);
            if (!n) {
                return false;
            }
            options.frames = static_cast<long long>(*n);
        } else {
            std::fprintf(stderr, "holster: unknown or incomplete option '%s' (try --help)\n",
                         arg.c_str());
            return false;
        }
    }
    if (options.checkLayout &&
        (!options.script.empty() || !options.screenshot.empty() || options.frames)) {
        std::fprintf(stderr,
                     "holster: --check-layout plays the panels itself; it takes no --script, "
                     "--screenshot or --frames\n");
        return false;
    }
    if (options.frames && !options.script.empty()) {
        std::fprintf(stderr,
                     "holster: --frames is for runs without a script; write `frames N` "
                     "in the script instead\n");
        return false;
    }
    return true;
}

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

// Plays in `window` until the player closes it. While a scene loads, the window
// keeps answering the desktop and shows the open scene again every frame period.
int playWindow(engine::World& world, const std::string& scene, engine::Window& window) {
    window.resizeScreen(world);
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    window.keepAliveWhileLoading(
        world, [&] { renderer.onEndFrame(world); }, framePeriod(world));
    engine::Audio::of(world).openDevice();
    engine::Haptics::of(world).useGameController();
    if (!world.loadSceneNow(scene)) {
        return 1;
    }
    while (window.pumpEvents(world)) {
        auto frameStart = std::chrono::steady_clock::now();
        world.runFrame();
        window.swap();
        std::this_thread::sleep_until(frameStart + framePeriod(world));
    }
    return 0;
}

// How the game is set up for the chosen mode: its build list and types, the store
// file `settings` ("" keeps it in memory).
engine::HeadlessGame::Options gameOptions(const Options& options, const std::string& settings,
                                          bool realClock) {
    return {options.assets, settings, options.seed, realClock, options.mode->buildList};
}

// The layout check on the fixed-step clock, with the store in memory so every
// run starts from the first-run defaults.
int runLayoutCheck(const Options& options) {
    engine::HeadlessGame game(gameOptions(options, options.settings, false),
                              options.mode->registerTypes);
    game.world().log().setStderr(false);
    return app::checkLayout(game.world(), std::cout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        return 2;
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
    // Scripted runs keep the store in memory unless told otherwise, so they replay.
    std::string settings = options.settings.empty() && !scripted
                               ? engine::SettingsStore::defaultPath(options.mode->storeFile)
                               : options.settings;
    bool playsInWindow = window && options.screenshot.empty() && !scripted;
    engine::HeadlessGame game(gameOptions(options, settings, playsInWindow),
                              options.mode->registerTypes);
    std::string events =
        options.analytics.empty() ? engine::Heron::defaultEventsPath() : options.analytics;
    engine::Heron::of(game.world()).initialize(events, options.assets + "/remote_values.json");
    std::string scene = options.scene.empty() ? game.firstScene() : options.scene;
    if (scene.empty()) {
        std::fprintf(stderr, "holster: no scene to play in %s/%s\n", options.assets.c_str(),
                     options.mode->buildList.c_str());
        return 1;
    }
    if (scripted) {
        return runScript(game.world(), *options.mode, scene, options.script, window.get(),
                         options.screenshot);
    }
    if (window && !options.screenshot.empty()) {
        return screenshot(game.world(), scene, options.frames.value_or(1), *window,
                          options.screenshot);
    }
    if (window) {
        return playWindow(game.world(), scene, *window);
    }
    return playScene(game.world(), *options.mode, scene, options.frames.value_or(600));
}
