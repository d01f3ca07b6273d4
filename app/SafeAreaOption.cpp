/*
 * Sets the screen's safe area from the command line or, only when that gave none, from the
 * settings store. A refused request leaves the screen's safe area as it was.
 */
#include "app/SafeAreaOption.h"

#include "engine/scene/World.h"
#include "engine/screen/SafeAreaRequest.h"
#include "engine/store/SettingsStore.h"

namespace app {

bool SafeAreaOption::apply(engine::World& world,
                           const std::optional<engine::PixelRect>& commandLine,
                           std::string& problem) {
    engine::Screen& screen = engine::Screen::of(world);
    if (!commandLine) {
        // applyStored hands nothing back, so a stored text that is refused still counts as success
        // here.
        applyStored(world);
        return true;
    }
    std::string why;
    if (!engine::SafeAreaRequest::fits(*commandLine, screen.width(), screen.height(), why)) {
        problem = "--safe-area " + why;
        return false;
    }
    screen.setSafeArea(*commandLine);
    return true;
}

void SafeAreaOption::applyStored(engine::World& world) {
    const std::string text = world.store().getString(kStoreKey);
    if (text.empty()) {
        return;
    }
    engine::Screen& screen = engine::Screen::of(world);
    std::string why;
    std::optional<engine::PixelRect> stored = engine::SafeAreaRequest::parse(text, why);
    // why is filled by whichever step refused the text, parse or fits, and ends up in the log line
    // below.
    if (stored && engine::SafeAreaRequest::fits(*stored, screen.width(), screen.height(), why)) {
        screen.setSafeArea(*stored);
        return;
    }
    world.log().error(std::string("the settings store's ") + kStoreKey + " " + why +
                      "; the whole screen stays safe");
}

}  // namespace app
