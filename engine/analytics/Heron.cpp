/*
 * Appends game events to a local file, one JSON object per line, and hands out tuning values held
 * by remote_. The open state of events_ is the only initialised flag: initialize() sets it by
 * opening the file, shutdown() ends it, and send() refuses to write without it. Problems go to the
 * world's log and leave the caller running.
 */
#include "engine/analytics/Heron.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/scene/World.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Text that is not UTF-8 is written with replacement characters rather than refused.
constexpr auto kReplaceBadText = nlohmann::json::error_handler_t::replace;
}  // namespace

Heron& Heron::of(World& world) {
    if (Heron* heron = world.system<Heron>()) {
        return *heron;
    }
    return world.addSystem<Heron>(world);
}

Heron::Heron(World& world) : world_(world), remote_(world.log()) {}

std::string Heron::defaultEventsPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base;
    // Relative XDG paths are invalid by that convention and are skipped.
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        // With XDG_DATA_HOME=/data the result is /data/holster/analytics.jsonl; a relative value
        // such as "data" falls through to HOME.
        base = xdg;
    } else if (home != nullptr && *home != '\0') {
        base = fs::path(home) / ".local" / "share";
    } else {
        return "";
    }
    return (base / "holster" / "analytics.jsonl").string();
}

bool Heron::initialize(const std::string& eventsPath, const std::string& remoteValuesPath) {
    // Closing first makes a second call a restart: the old stream is released before a new path is
    // opened.
    shutdown();
    Log& log = world_.log();
    remote_.load(remoteValuesPath);
    if (eventsPath.empty()) {
        log.error("Heron: no events file was given; pass a path (Heron::defaultEventsPath())");
        return false;
    }
    const fs::path parent = fs::path(eventsPath).parent_path();
    std::error_code ec;
    // A bare file name has an empty parent, so there is no folder to make. A failure in
    // create_directories lands in ec instead of throwing, and shows up as the reason when the open
    // below fails.
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
    }
    // Append mode keeps the events of earlier runs.
    events_.open(eventsPath, std::ios::app);
    if (!events_.is_open()) {
        log.error("Heron: cannot open the events file " + eventsPath +
                  (ec ? " (" + ec.message() + ")" : std::string()) +
                  "; check that its folder can be written. Events are not recorded");
        return false;
    }
    eventsPath_ = eventsPath;
    log.info("Heron: initialised; events go to " + eventsPath);
    return true;
}

void Heron::shutdown() {
    if (events_.is_open()) {
        events_.close();
        world_.log().info("Heron: shut down");
    }
    remote_.clear();
}

void Heron::send(std::string_view name, const nlohmann::json& fields) {
    Log& log = world_.log();
    const std::string event(name);
    if (!isInitialized()) {
        log.error("Heron: event '" + event +
                  "' was sent before the service was initialised; "
                  "call Heron::initialize first. Nothing was recorded");
        return;
    }
    // Null fields are accepted and written as {}; an array, number or string is refused, so
    // "fields" is an object on every line.
    if (event.empty() || !(fields.is_null() || fields.is_object())) {
        log.error("Heron: event '" + event +
                  "' needs a name and its fields as a JSON object, got " +
                  fields.dump(-1, ' ', false, kReplaceBadText) + "; nothing was recorded");
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::json line = {
        {"event", event},
        {"fields", fields.is_null() ? nlohmann::json::object() : fields},
        {"time", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()}};
    events_ << line.dump(-1, ' ', false, kReplaceBadText) << '\n';
    events_.flush();
    if (!events_) {
        log.error("Heron: could not write event '" + event + "' to " + eventsPath_ +
                  " (disk full or file removed?)");
        // A failed stream ignores later writes until its error state is cleared. Clearing it lets
        // the next event try again; this one is not retried.
        events_.clear();
    }
}

}  // namespace engine
