// GameMode: what one game mode of the build is made of, for the app, the layout
// check and the tools to play it: its build list, its settings store file, the
// component and asset types its files name and the store keys a headless run's
// summary prints.
//
// Design note. The modes share one assets folder and one data directory. Each
// mode has its own build list (the main mode's is build.json, the others'
// modes/<name>/build.json) and its own settings store file beside the main
// mode's, because the modes use the same store keys ("Level", "TotalCurrency"
// ...) and must not overwrite each other's progress. The main mode keeps the
// store file players already have.
#pragma once

#include <string>
#include <vector>

#include "engine/script/HeadlessGame.h"

namespace game {

struct GameMode {
    // One line of a headless run's summary: "<label>: <the key's stored value>".
    struct SummaryKey {
        enum class Kind { Int, Float };
        std::string label;  // as printed, "level"
        std::string key;    // the store key, "Level"
        Kind kind = Kind::Int;
        double fallback = 0;  // printed when the key is not stored
    };

    std::string name;         // as given to --mode, "runner"
    std::string displayName;  // shown to the player on the mode picker, "Gun Runner"
    int iconGlyph = 0;        // icon font character of its picker tile (decimal, as in textures)
    std::string buildList;    // the build list file, relative to the assets folder
    std::string storeFile;    // the settings store file name in the player's data directory
    engine::HeadlessGame::RegisterTypes registerTypes;  // every type its files may name
    std::vector<SummaryKey> summary;                    // the store keys the summary prints
};

}  // namespace game
