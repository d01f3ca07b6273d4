/*
 * Parses JSON text under a depth guard and prints short previews of values. The guard and the
 * parser both refuse by throwing, and readJsonText turns the exceptions it catches into a reason
 * and an empty result. The preview recursion shares one output string and unwinds once that string
 * passes the budget.
 */
#include "engine/core/JsonText.h"

namespace engine {

namespace {

// The library's message without its "[json.exception.parse_error.101] " prefix.
std::string withoutPrefix(const std::string& what) {
    std::size_t end = what.find("] ");
    return end == std::string::npos ? what : what.substr(end + 2);
}

struct TooDeep {};

// Appends `value` to `out` until `out` is longer than `budget`; false once it is.
bool appendPreview(const nlohmann::json& value, std::string& out, std::size_t budget) {
    // Catches what the caller has just appended, such as a long key, before going deeper.
    if (out.size() > budget) {
        return false;
    }
    if (!value.is_structured()) {
        // A scalar is printed whole, so `out` can overshoot the budget here; jsonPreview cuts the
        // excess.
        out += value.dump();
        return out.size() <= budget;
    }
    bool object = value.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) {
            out += ',';
        }
        first = false;
        if (object) {
            out += nlohmann::json(it.key()).dump() + ':';
        }
        // Each level adds at least one character, so the budget bounds the depth.
        if (!appendPreview(*it, out, budget)) {
            return false;
        }
    }
    out += object ? '}' : ']';
    return out.size() <= budget;
}

}  // namespace

std::optional<nlohmann::json> readJsonText(std::string_view text, std::string& problem,
                                           JsonReadOptions options) {
    nlohmann::json::parser_callback_t guard = [](int depth, nlohmann::json::parse_event_t event,
                                                 nlohmann::json&) {
        // `depth` counts the containers already open: the outermost starts at 0, so 512 levels
        // pass and the 513th is refused.
        if (depth >= kMaxJsonDepth && (event == nlohmann::json::parse_event_t::object_start ||
                                       event == nlohmann::json::parse_event_t::array_start)) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        // The `true` keeps exceptions on; without it a syntax error would return a discarded value
        // and bypass the handlers below.
        return nlohmann::json::parse(text, guard, true, options.comments);
    } catch (const TooDeep&) {
        problem = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    } catch (const nlohmann::json::parse_error& e) {
        problem = "broken JSON: " + withoutPrefix(e.what());
    } catch (const nlohmann::json::out_of_range& e) {
        problem = withoutPrefix(e.what());
    }
    return std::nullopt;
}

std::string jsonPreview(const nlohmann::json& value, std::size_t maxChars) {
    std::string out;
    if (appendPreview(value, out, maxChars) && out.size() <= maxChars) {
        return out;
    }
    // With maxChars 10, a longer text keeps 7 characters plus the dots.
    std::size_t keep = maxChars > 3 ? maxChars - 3 : 0;
    return out.substr(0, keep) + "...";
}

}  // namespace engine
