#include "game/modes/GameModes.h"

#include "engine/assets/FileSceneSource.h"
#include "engine/store/SettingsStore.h"
#include "game/core/CoreTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/helper/HelperTypes.h"
#include "game/modes/EngineTypes.h"
#include "game/runner/RunnerTypes.h"
#include "game/templates/arcade_idle/ArcadeIdleTypes.h"
#include "game/ui/UITypes.h"

namespace game {

namespace {

// The shared subsystems every mode names, then the runner's own and the gun-hand
// gameplay built on it.
void registerRunnerModeTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets) {
    registerEngineTypes(components, assets);
    registerCoreTypes(components, assets);
    registerHelperTypes(components, assets);
    registerUITypes(components, assets);
    registerRunnerTypes(components, assets);
    registerGameplayTypes(components, assets);
}

GameMode runnerMode() {
    using Key = GameMode::SummaryKey;
    GameMode mode;
    mode.name = GameModes::kDefaultMode;
    mode.buildList = GameModes::buildListOf(mode.name);
    mode.storeFile = GameModes::storeFileOf(mode.name);
    mode.registerTypes = registerRunnerModeTypes;
    mode.summary = {{"level", "Level", Key::Kind::Int, 1},
                    {"banked money", "TotalCurrency", Key::Kind::Float, 0},
                    {"highscore", "HighscoreZPos", Key::Kind::Float, 0}};
    return mode;
}

// The shared subsystems without the runner's, then the arcade idle mode's own.
void registerArcadeIdleModeTypes(engine::ComponentRegistry& components,
                                 engine::AssetRegistry& assets) {
    registerEngineTypes(components, assets);
    registerCoreTypes(components, assets);
    registerHelperTypes(components, assets);
    registerUITypes(components, assets);
    registerArcadeIdleTypes(components, assets);
}

GameMode arcadeIdleMode() {
    using Key = GameMode::SummaryKey;
    GameMode mode;
    mode.name = "arcade_idle";
    mode.buildList = GameModes::buildListOf(mode.name);
    mode.storeFile = GameModes::storeFileOf(mode.name);
    mode.registerTypes = registerArcadeIdleModeTypes;
    mode.summary = {{"level", "Level", Key::Kind::Int, 1}};
    return mode;
}

}  // namespace

const std::vector<GameMode>& GameModes::all() {
    static const std::vector<GameMode> modes{runnerMode(), arcadeIdleMode()};
    return modes;
}

const GameMode* GameModes::find(const std::string& name) {
    for (const GameMode& mode : all()) {
        if (mode.name == name) {
            return &mode;
        }
    }
    return nullptr;
}

const GameMode& GameModes::main() {
    return all().front();
}

std::string GameModes::names() {
    std::string out;
    for (const GameMode& mode : all()) {
        out += (out.empty() ? "" : ", ") + mode.name;
    }
    return out;
}

std::string GameModes::storeFileOf(const std::string& name) {
    return name == kDefaultMode ? engine::SettingsStore::kDefaultFileName : name + ".db";
}

std::string GameModes::buildListOf(const std::string& name) {
    return name == kDefaultMode ? engine::FileSceneSource::kDefaultBuildList
                                : "modes/" + name + "/build.json";
}

}  // namespace game
