#include "game/modes/GameModes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"

namespace game {

namespace {

void registerRunnerModeTypes(engine::ComponentRegistry& components,
                             engine::AssetRegistry& assets) {
    // ---- Engine: drawing, physics, UI, sound, animation, splines ----
    engine::addRenderTypes(components, assets);
    engine::addPhysicsTypes(components);
    engine::addUITypes(components);
    components.add<engine::AudioSource>();
    assets.add<engine::AudioClip>();
    components.add<engine::Animator>();
    assets.add<engine::AnimatorController>();
    components.add<engine::SplinePath>();
    components.add<engine::SplineFollower>();

    // ---- Game ----
    registerCoreTypes(components, assets);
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

}  // namespace

const std::vector<GameMode>& GameModes::all() {
    static const std::vector<GameMode> modes{runnerMode()};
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
