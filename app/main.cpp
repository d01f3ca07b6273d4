// holster: runs the game. Until the game's own scenes exist it plays the demo
// scene headless on the fixed-step clock and prints a summary.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "app/demo/DemoRunner.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

namespace {

struct Options {
    std::string assets = HOLSTER_SOURCE_DIR "/assets";
    std::string scene;  // empty: the first scene of the build list
    std::string settings;
    int frames = 600;
};

void printUsage() {
    std::printf(
        "usage: holster [--assets DIR] [--scene NAME] [--settings FILE] [--frames N]\n"
        "  --assets DIR     folder with build.json, scenes/ and templates/ (default: the "
        "project's assets)\n"
        "  --scene NAME     scene to start (default: the first of the build list)\n"
        "  --settings FILE  settings store file (default: the player's data directory)\n"
        "  --frames N       frames to run headless (default 600, 10 s at 60 frames a second)\n");
}

// Reads the command line; false (after a message) when it cannot be understood.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            printUsage();
            std::exit(0);
        } else if (arg == "--assets" && hasValue) {
            options.assets = argv[++i];
        } else if (arg == "--scene" && hasValue) {
            options.scene = argv[++i];
        } else if (arg == "--settings" && hasValue) {
            options.settings = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || n < 0) {
                std::fprintf(stderr, "holster: --frames needs a whole number, got '%s'\n", argv[i]);
                return false;
            }
            options.frames = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "holster: unknown or incomplete option '%s' (try --help)\n",
                         arg.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        return 2;
    }
    engine::World world;
    std::string settingsPath =
        options.settings.empty() ? engine::SettingsStore::defaultPath() : options.settings;
    world.setStore(engine::SettingsStore::open(settingsPath, world.log()));

    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    app::registerGameTypes(components, assetTypes);
    engine::AssetLibrary assets(engine::AssetFolder(options.assets), assetTypes);
    auto source =
        std::make_shared<engine::FileSceneSource>(std::make_shared<engine::SceneLoader>(assets));
    world.setRegistry(&components);
    world.scenes().setSource(source);
    if (!source->loadBuildList(world) || world.scenes().sceneCount() == 0) {
        std::fprintf(stderr, "holster: no build list in %s\n", options.assets.c_str());
        return 1;
    }
    std::string scene = options.scene.empty() ? world.scenes().buildList().front() : options.scene;
    if (!world.loadSceneNow(scene)) {
        return 1;
    }
    for (int i = 0; i < options.frames; ++i) {
        world.runFrame();
    }
    std::printf("scene: %s\nframes: %lld\ngame time: %.2f s\nobjects: %zu\n",
                world.scenes().activeSceneName().c_str(), world.time().frameCount(),
                world.time().time(), world.objectCount());
    if (engine::SceneObject* hand = world.find("Hand")) {
        if (auto* runner = hand->getComponent<demo::DemoRunner>()) {
            std::printf("gates passed: %d\nfinished: %s\n", runner->gatesPassed,
                        runner->finished ? "yes" : "no");
        }
    }
    return 0;
}
