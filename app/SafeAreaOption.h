// SafeAreaOption: the safe area a developer asks for on the desktop, from
// `holster --safe-area X,Y,W,H` or, without it, from the settings store's
// "DeveloperSafeArea" text (same form). It is put on the world's screen, which
// keeps it across resizes.
//
// Design note. The command line is the developer's word for this run, so a bad one
// ends the run (the caller exits with status 2); the stored text may be left over
// from another screen or damaged, so it is logged and the whole screen stays safe.
#pragma once

#include <optional>
#include <string>

#include "engine/screen/Screen.h"

namespace engine {
class World;
}

namespace app {

class SafeAreaOption {
  public:
    static constexpr const char* kStoreKey = "DeveloperSafeArea";  // settings store key

    // Puts `commandLine` (or else the stored request) on the world's screen, whose
    // size must already be the run's. False, with `problem` naming the option and
    // what was wrong, when `commandLine` does not fit the screen.
    static bool apply(engine::World& world, const std::optional<engine::PixelRect>& commandLine,
                      std::string& problem);

  private:
    static void applyStored(engine::World& world);
};

}  // namespace app
