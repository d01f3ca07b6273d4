// Heron: the game's analytics and remote configuration service.
//
// Design note. This is the embedded default: events are appended, one JSON object
// per line, to a local file in the player's data directory, and remote values are
// read from a local JSON file; both paths come from the app. Every line Heron
// writes to the log starts with "Heron:". "Initialised" is a real state: until
// initialize() succeeds (and after shutdown()), sending an event logs an error and
// writes nothing, and remote values give their defaults.
//
// An event line is
//
//     {"event":"level_completed","fields":{"level":4},"time":1767225600123}
//
// with "time" in milliseconds since 1970 (UTC). Each line is flushed when sent, so
// a killed game loses at most the line being written.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/analytics/RemoteValues.h"
#include "engine/scene/System.h"

namespace engine {

class World;

class Heron final : public System {
  public:
    // The world's service, added (not initialised) on first use.
    static Heron& of(World& world);
    // A service for `world`, not initialised (use Heron::of).
    explicit Heron(World& world);

    // The player's events file: $XDG_DATA_HOME/holster/analytics.jsonl, else
    // $HOME/.local/share/holster/analytics.jsonl; "" when neither can be worked out.
    static std::string defaultEventsPath();

    // Starts the service: events append to `eventsPath` (its directory is made),
    // remote values come from `remoteValuesPath`. False, logged, when the events file
    // cannot be opened; the service then stays uninitialised.
    bool initialize(const std::string& eventsPath, const std::string& remoteValuesPath);
    // Stops sending and forgets the remote values.
    void shutdown();
    // True between a successful initialize() and shutdown().
    bool isInitialized() const { return events_.is_open(); }

    // A level began.
    void levelStarted(int level) { send("level_started", {{"level", level}}); }
    // A level was won.
    void levelCompleted(int level) { send("level_completed", {{"level", level}}); }
    // A level was lost.
    void levelFailed(int level) { send("level_failed", {{"level", level}}); }
    // Any other event, with its fields as a JSON object (null for none).
    void send(std::string_view name, const nlohmann::json& fields = nullptr);

    // The remote whole number under `key`, or `def`.
    int remoteInt(std::string_view key, int def) const { return remote_.getInt(key, def); }
    // The remote true/false value under `key`, or `def`.
    bool remoteBool(std::string_view key, bool def) const { return remote_.getBool(key, def); }

  private:
    World& world_;
    std::string eventsPath_;
    std::ofstream events_;
    RemoteValues remote_;
};

}  // namespace engine
