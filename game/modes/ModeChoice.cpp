/*
 * Keeps one string under a single key in its own settings store and turns it back into a reference
 * to an entry of the mode list, with the front entry as the answer whenever there is no usable
 * name.
 */
#include "game/modes/ModeChoice.h"

#include "engine/store/SettingsStore.h"
#include "game/modes/GameModes.h"

namespace game {

std::string ModeChoice::defaultPath() {
    return engine::SettingsStore::defaultPath(kFileName);
}

const GameMode& ModeChoice::read(const std::string& path, engine::Log& log) {
    return read(path, log, GameModes::all());
}

const GameMode& ModeChoice::read(const std::string& path, engine::Log& log,
                                 const std::vector<GameMode>& modes) {
    // The list must hold at least one mode, since front() needs an element. The returned reference
    // points into `modes`, so it is good only while that list lives.
    const GameMode& main = modes.front();
    if (path.empty()) {
        return main;
    }
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::open(path, log);
    if (!store->hasKey(kKey)) {
        return main;
    }
    std::string name = store->getString(kKey);
    for (const GameMode& mode : modes) {
        if (mode.name == name) {
            return mode;
        }
    }
    log.error("ModeChoice: the stored game mode \"" + name + "\" is not one of this build's (" +
                  GameModes::names() + "); playing " + main.name,
              path);
    return main;
}

bool ModeChoice::write(const std::string& path, const std::string& name, engine::Log& log) {
    if (path.empty()) {
        log.error("ModeChoice: no data directory to keep the chosen game mode in", name);
        return false;
    }
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::open(path, log);
    store->setString(kKey, name);
    // The flush runs first, so the write is attempted in either case; a store that is not
    // persistent still makes the result false.
    return store->flush() && store->isPersistent();
}

}  // namespace game
