// ModeChoice: the game mode a player chose on the mode picker, kept for the next
// launch in a settings store file of its own ("mode.db" beside settings.db).
//
// Design note. The choice lives apart from every mode's own store, so no mode's
// "delete all" or damaged file loses it, and it is flushed the moment it is
// written (the store's crash-safe commit), since the game ends right after to
// start the chosen mode. A stored name the build does not know (a mode of a later
// build, a damaged file) is logged and the main mode plays.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/modes/GameMode.h"

namespace game {

class ModeChoice {
  public:
    // The choice's store file name in the player's data directory.
    static constexpr const char* kFileName = "mode.db";
    // The store key holding the chosen mode's name.
    static constexpr const char* kKey = "GameMode";

    // The player's choice file: SettingsStore::defaultPath(kFileName); "" when the
    // data directory cannot be worked out.
    static std::string defaultPath();
    // The mode of `modes` (the build's, the main mode first) stored at `path`; the
    // main mode when none is stored, the file cannot be read or the name is not
    // one of them (the last two logged to `log`).
    static const GameMode& read(const std::string& path, engine::Log& log,
                                const std::vector<GameMode>& modes);
    // The same among the build's modes.
    static const GameMode& read(const std::string& path, engine::Log& log);
    // Stores `name` at `path` and flushes it; false (logged) when it did not reach the file.
    static bool write(const std::string& path, const std::string& name, engine::Log& log);
};

}  // namespace game
