// RemoteValues: tuning values the studio can change without a new build (how long
// to wait between interstitials, from which level they start, whether a button
// shows), read by key with the game's own default beside every read.
//
// The values come from a local JSON object of key: value, e.g.
//
//     { "interstitial_wait_time": 30, "interstitial_start_level": 3,
//       "show_economy_button": true }
//
// A missing file means "use the defaults" and is only noted; a broken file is an
// error naming the file, and the defaults are used. A value of the wrong type is
// reported (naming the file and key) when it is read, and the default is used.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

class RemoteValues {
  public:
    // Values reporting to `log` (which must outlive them); empty until load().
    explicit RemoteValues(Log& log) : log_(log) {}

    // Replaces the values with those in `path`; false when the file is missing or broken.
    bool load(const std::string& path);
    // Forgets every value (reads give their defaults).
    void clear();

    // The whole number under `key`, or `def`.
    int getInt(std::string_view key, int def) const;
    // The true/false value under `key`, or `def`.
    bool getBool(std::string_view key, bool def) const;

  private:
    // The value under `key`, or null.
    const nlohmann::json* find(std::string_view key) const;
    void wrongType(std::string_view key, const char* expected) const;

    Log& log_;
    std::string path_;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
