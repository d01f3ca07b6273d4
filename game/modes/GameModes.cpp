#include "game/modes/GameModes.h"

#include <cctype>
#include <utility>
#include <vector>

#include "engine/assets/FileSceneSource.h"
#include "engine/store/SettingsStore.h"
#include "game/core/CoreTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/helper/HelperTypes.h"
#include "game/modes/EngineTypes.h"
#include "game/runner/RunnerTypes.h"
#include "game/templates/arcade_idle/ArcadeIdleTypes.h"
#include "game/templates/merge_clicker/MergeClickerTypes.h"
#include "game/templates/merge_gate_clicker/MergeGateClickerTypes.h"
#include "game/templates/merge_runner/MergeRunnerTypes.h"
#include "game/ui/UITypes.h"

namespace game {

namespace {

// How the game presents each mode it ships or plans, by name: a mode whose entry
// sets no display name or icon still reads well on the picker.
struct Presentation {
    const char* name;
    const char* displayName;
    int iconGlyph;  // Font Awesome character codes, as the icon textures take them
};

constexpr Presentation kPresentations[] = {
    {"runner", "Gun Runner", 0xf05b},            // crosshairs
    {"arcade_idle", "Arcade Idle", 0xf11b},      // gamepad
    {"merge_clicker", "Merge Clicker", 0xf25a},  // pointing hand
    {"merge_gates", "Merge Gates", 0xf0db},      // columns
    {"merge_gate_clicker", "Merge Gates", 0xf0db},
    {"merge_runner", "Merge Runner", 0xf018},  // road
};

constexpr int kStarGlyph = 0xf005;

const Presentation* presentationOf(const std::string& name) {
    for (const Presentation& p : kPresentations) {
        if (name == p.name) {
            return &p;
        }
    }
    return nullptr;
}

// "merge_runner" -> "Merge Runner".
std::string nameInWords(const std::string& name) {
    std::string out;
    bool wordStart = true;
    for (char c : name) {
        if (c == '_' || c == '-' || c == ' ') {
            out += ' ';
            wordStart = true;
            continue;
        }
        out += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return out;
}

// The subsystems every mode shares: the engine's types, the core, the helpers
// and the UI.
void registerSharedTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets) {
    registerEngineTypes(components, assets);
    registerCoreTypes(components, assets);
    registerHelperTypes(components, assets);
    registerUITypes(components, assets);
}

using RegisterOwnTypes = void (*)(engine::ComponentRegistry&, engine::AssetRegistry&);

// The shared subsystems, then a mode's own in the given order.
engine::HeadlessGame::RegisterTypes sharedAnd(std::vector<RegisterOwnTypes> own) {
    return [own = std::move(own)](engine::ComponentRegistry& components,
                                  engine::AssetRegistry& assets) {
        registerSharedTypes(components, assets);
        for (RegisterOwnTypes registerOwn : own) {
            registerOwn(components, assets);
        }
    };
}

// The mode named `name`: its build list and store file by the naming rule.
GameMode modeNamed(const std::string& name, engine::HeadlessGame::RegisterTypes registerTypes,
                   std::vector<GameMode::SummaryKey> summary) {
    GameMode mode;
    mode.name = name;
    mode.buildList = GameModes::buildListOf(mode.name);
    mode.storeFile = GameModes::storeFileOf(mode.name);
    mode.registerTypes = std::move(registerTypes);
    mode.summary = std::move(summary);
    return mode;
}

std::vector<GameMode> shippedModes() {
    using Key = GameMode::SummaryKey;
    const Key level{"level", "Level", Key::Kind::Int, 1};
    const Key money{"banked money", "TotalCurrency", Key::Kind::Float, 0};
    // The runner's own types and the gun-hand gameplay built on them.
    GameMode runner =
        modeNamed(GameModes::kDefaultMode, sharedAnd({registerRunnerTypes, registerGameplayTypes}),
                  {level, money, {"highscore", "HighscoreZPos", Key::Kind::Float, 0}});
    runner.displayName = GameModes::displayNameOf(runner);
    runner.iconGlyph = GameModes::iconGlyphOf(runner);
    return {
        runner, modeNamed("arcade_idle", sharedAnd({registerArcadeIdleTypes}), {level}),
        modeNamed("merge_clicker", sharedAnd({registerMergeClickerTypes}), {money}),
        modeNamed("merge_gate_clicker", sharedAnd({registerMergeGateClickerTypes}), {level, money}),
        // The runner's types too: its game controller, obstacles and money pickups.
        modeNamed("merge_runner", sharedAnd({registerRunnerTypes, registerMergeRunnerTypes}),
                  {level,
                   money,
                   {"sword level", "IngameWeapon", Key::Kind::Int, 1},
                   {"shield level", "IngameMetal", Key::Kind::Int, 1}})};
}

}  // namespace

const std::vector<GameMode>& GameModes::all() {
    static const std::vector<GameMode> modes = shippedModes();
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

std::string GameModes::displayNameOf(const GameMode& mode) {
    if (!mode.displayName.empty()) {
        return mode.displayName;
    }
    const Presentation* p = presentationOf(mode.name);
    return p != nullptr ? p->displayName : nameInWords(mode.name);
}

int GameModes::iconGlyphOf(const GameMode& mode) {
    if (mode.iconGlyph != 0) {
        return mode.iconGlyph;
    }
    const Presentation* p = presentationOf(mode.name);
    return p != nullptr ? p->iconGlyph : kStarGlyph;
}

std::string GameModes::buildListOf(const std::string& name) {
    return name == kDefaultMode ? engine::FileSceneSource::kDefaultBuildList
                                : "modes/" + name + "/build.json";
}

}  // namespace game
