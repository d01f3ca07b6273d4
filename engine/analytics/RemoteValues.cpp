/*
 * Loads a JSON object into memory and answers typed reads from it, with the caller's default for
 * whatever is absent or of the wrong type. A load empties the old values first, so a failed one
 * leaves no stale settings behind. Type checks wait until a key is read, which keeps one bad value
 * from spoiling the rest.
 */
#include "engine/analytics/RemoteValues.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/JsonText.h"

namespace engine {

bool RemoteValues::load(const std::string& path) {
    clear();
    // Kept even when loading fails; wrongType() names this file in its messages.
    path_ = path;
    if (path.empty()) {
        log_.info("Heron: no remote values file was given; every remote value keeps its default");
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        log_.info("Heron: no remote values file " + path +
                  "; every remote value keeps its default");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    std::optional<nlohmann::json> doc = readJsonText(text.str(), problem);
    if (!doc || !doc->is_object()) {
        log_.error("Heron: remote values file " + path +
                   (doc ? " is not a JSON object" : " is not valid JSON (" + problem + ")") +
                   "; write it as {\"key\": value, ...}. Using the defaults");
        return false;
    }
    values_ = std::move(*doc);
    return true;
}

void RemoteValues::clear() {
    values_ = nlohmann::json::object();
}

// The unsigned test comes first because is_number_integer() is also true for unsigned values. 30
// is returned as it is; 3000000000 exceeds the int maximum of 2147483647, so it is reported and
// gives def, as 2.5 does.
int RemoteValues::getInt(std::string_view key, int def) const {
    const nlohmann::json* v = find(key);
    if (v == nullptr) {
        return def;
    }
    // JSON reads positive whole numbers as unsigned, negative ones as signed.
    if (v->is_number_unsigned()) {
        const auto n = v->get<uint64_t>();
        if (n <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(n);
        }
    } else if (v->is_number_integer()) {
        const auto n = v->get<int64_t>();
        // Only the lower bound needs a check, since parsed values reaching this branch are not
        // above zero.
        if (n >= std::numeric_limits<int>::min()) {
            return static_cast<int>(n);
        }
    }
    wrongType(key, "a whole number");
    return def;
}

bool RemoteValues::getBool(std::string_view key, bool def) const {
    const nlohmann::json* v = find(key);
    if (v == nullptr) {
        return def;
    }
    if (v->is_boolean()) {
        return v->get<bool>();
    }
    wrongType(key, "true or false");
    return def;
}

// The pointer leads into values_, so it holds only until the next load() or clear().
const nlohmann::json* RemoteValues::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

// The key must be present: the result of find() is dereferenced unchecked. Both callers have
// already found it.
void RemoteValues::wrongType(std::string_view key, const char* expected) const {
    log_.error("Heron: remote value '" + std::string(key) + "' in " + path_ + " is " +
               find(key)->dump() + ", not " + expected + "; using the default");
}

}  // namespace engine
