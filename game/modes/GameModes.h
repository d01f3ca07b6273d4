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
    // The build list of a mode: build.json for the main mode, else
    // modes/<name>/build.json.
    static std::string buildListOf(const std::string& name);
};

}  // namespace game
