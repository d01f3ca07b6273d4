// ModeSwitch: how window play moves from one game mode to another.
//
// Design note. A player's launch plays the mode of the command line when it names
// one, else the mode stored by the last choice on the mode picker (ModeChoice).
// While a game plays in the window, the switch listens for the picker's
// OnModeChosen: it stores the choice and marks the game to end after the frame,
// and main then tears the world down and starts a new game of the chosen mode in
// the same window (its own build list, store and types). The handler belongs to
// no world, so the picker's raise inside the world's frame reaches it. Headless
// and scripted runs make no switch: the picker only records `chosenMode`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/modes/GameModes.h"

namespace app {

class ModeSwitch {
  public:
    // Listens for the picker's choice among `modes` (the build's, the main mode
    // first); `choicePath` is the choice file written ("" writes none), `log`
    // where a failed write or an unknown name is reported.
    ModeSwitch(std::string choicePath, engine::Log& log,
               const std::vector<game::GameMode>& modes = game::GameModes::all());
    ~ModeSwitch();
    ModeSwitch(const ModeSwitch&) = delete;
    ModeSwitch& operator=(const ModeSwitch&) = delete;

    // The mode chosen on the picker since the switch was made, or null: when set,
    // the game ends after the frame and the chosen mode starts.
    const game::GameMode* chosen() const { return chosen_; }

    // The mode a window launch plays: `asked` when the command line named one,
    // else the stored choice at `choicePath` (the main mode when none is stored or
    // it cannot be used, logged to `log`).
    static const game::GameMode& launchMode(
        const game::GameMode* asked, const std::string& choicePath, engine::Log& log,
        const std::vector<game::GameMode>& modes = game::GameModes::all());

  private:
    void onModeChosen(std::string name);

    std::string choicePath_;
    engine::Log& log_;
    const std::vector<game::GameMode>& modes_;
    const game::GameMode* chosen_ = nullptr;
};

}  // namespace app
