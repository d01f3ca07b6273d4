// GameModes: the game modes of the build, by name. The runner is the main mode and
// the default; the smaller modes join the list as they are built, each with its
// folder assets/modes/<name>/ (see GameMode).
#pragma once

#include <string>
#include <vector>

#include "game/modes/GameMode.h"

namespace game {

class GameModes {
  public:
    // The name of the main mode, played when none is asked for.
    static constexpr const char* kDefaultMode = "runner";

    // Every mode of the build, the main mode first.
    static const std::vector<GameMode>& all();
    // The mode named `name`, or null.
    static const GameMode* find(const std::string& name);
    // The main mode.
    static const GameMode& main();
    // The names of every mode, comma-separated, for messages and --help.
    static std::string names();
    // The store file of a mode: the main mode keeps the players' settings.db, every
    // other mode has "<name>.db" beside it.
    static std::string storeFileOf(const std::string& name);
    // The name a player reads for `mode`: its own display name, else the one the
    // game gives that mode's name, else its name in words ("merge_runner" -> "Merge Runner").
    static std::string displayNameOf(const GameMode& mode);
    // The icon glyph of `mode`'s picker tile: its own, else the one the game gives
    // that mode's name, else a star.
    static int iconGlyphOf(const GameMode& mode);
    // The build list of a mode: build.json for the main mode, else
    // modes/<name>/build.json.
    static std::string buildListOf(const std::string& name);
};

}  // namespace game
