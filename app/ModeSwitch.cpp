/*
 * Holds the mode chosen on the picker until chosen() is read, and settles which mode a launch
 * plays. The handler is added in the constructor and removed in the destructor, so the picker's
 * event cannot reach a switch that is gone.
 */
#include "app/ModeSwitch.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "game/modes/ModeChoice.h"
#include "game/ui/ModePicker.h"

namespace app {

ModeSwitch::ModeSwitch(std::string choicePath, engine::Log& log,
                       const std::vector<game::GameMode>& modes)
    : choicePath_(std::move(choicePath)), log_(log), modes_(modes) {
    game::ModePicker::OnModeChosen.add(this, &ModeSwitch::onModeChosen);
}

ModeSwitch::~ModeSwitch() {
    game::ModePicker::OnModeChosen.remove(this, &ModeSwitch::onModeChosen);
}

void ModeSwitch::onModeChosen(std::string name) {
    auto found = std::find_if(modes_.begin(), modes_.end(),
                              [&](const game::GameMode& m) { return m.name == name; });
    if (found == modes_.end()) {
        log_.error("ModeSwitch: the picker chose \"" + name + "\", which is not one of " +
                   game::GameModes::names() + "; the game goes on");
        return;
    }
    // Points into modes_, so that list must outlive the switch. It is set before the write, so a
    // choice that cannot be stored still takes effect.
    chosen_ = &*found;
    if (!choicePath_.empty()) {
        game::ModeChoice::write(choicePath_, name, log_);
    }
}

const game::GameMode& ModeSwitch::launchMode(const game::GameMode* asked,
                                             const std::string& choicePath, engine::Log& log,
                                             const std::vector<game::GameMode>& modes) {
    return asked != nullptr ? *asked : game::ModeChoice::read(choicePath, log, modes);
}

}  // namespace app
