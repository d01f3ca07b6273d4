// Platform: what the game asks of the desktop around it; for now, opening an
// address (the studio's page) in the player's browser or app.
//
// Design note. The address goes to xdg-open as one argument through a launcher
// that never uses a shell, so nothing in it can be read as a command. Only
// http and https addresses are opened, plus app schemes the game allows by name
// (such as the studio's social app); everything else is refused with a log line.
// A failure noticed later (xdg-open exiting with an error) is logged at the end of
// the frame in which it is noticed.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/Launcher.h"
#include "engine/scene/System.h"

namespace engine {

class World;

class Platform final : public System {
  public:
    // Longest address accepted.
    static constexpr std::size_t kMaxAddressLength = 2048;

    // The world's platform service, added on first use.
    static Platform& of(World& world);
    // A service for `world` that launches with posix_spawnp (use Platform::of).
    explicit Platform(World& world);

    // Opens `url` with xdg-open. False (and a log line saying why) when the address
    // is refused or the opener cannot start.
    bool openAddress(std::string_view url);
    // Why `url` may not be opened, or "" when it may.
    std::string refusal(std::string_view url) const;
    // Also accepts addresses of the app scheme `scheme` (as in "scheme://...").
    void allowAppScheme(std::string scheme);
    // Replaces the launcher (tests record instead of starting programs).
    void setLauncher(std::unique_ptr<Launcher> launcher) { launcher_ = std::move(launcher); }

    // Logs openers that have failed since the last frame.
    void onEndFrame(World& world) override;

  private:
    World& world_;
    std::unique_ptr<Launcher> launcher_;
    std::set<std::string, std::less<>> appSchemes_;
};

}  // namespace engine
