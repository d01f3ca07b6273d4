// HeadlessGame: a world wired to an assets folder, the way headless runs and tests
// play the game's files: the component and asset registries (filled by the
// caller), the asset library, the scene-file source and the build list, on the
// fixed-step clock with a chosen seed. The build list file and the settings store
// file are the caller's: each game mode has its own.
//
//     HeadlessGame game({"assets", "", Random::kDefaultSeed}, app::registerGameTypes);
//     ScriptSession session(game.world(), std::cout, game.firstScene());
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"

namespace engine {

class HeadlessGame {
  public:
    // Registers every component and asset type the files may name.
    using RegisterTypes = std::function<void(ComponentRegistry&, AssetRegistry&)>;

    // Where the files are and how the run starts.
    struct Options {
        std::filesystem::path assets;          // holds the build list, scenes/, templates/
        std::string settings;                  // settings store file; "" keeps it in memory
        uint64_t seed = Random::kDefaultSeed;  // the world's random seed
        bool realClock = false;                // the wall clock and a clock seed (play in a window)
        std::string buildList = FileSceneSource::kDefaultBuildList;  // relative to `assets`
    };

    // Sets the world up; a broken or empty build list is logged and leaves firstScene() "".
    HeadlessGame(const Options& options, const RegisterTypes& registerTypes);
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // The world the files play in.
    World& world() { return world_; }
    // The first scene of the build list, or "" when there is none.
    std::string firstScene();

  private:
    ComponentRegistry components_;
    AssetRegistry assetTypes_;
    AssetLibrary assets_;
    World world_;  // last: torn down before the registries and assets it uses
};

}  // namespace engine
