#include "engine/script/ScriptProblem.h"

namespace engine {

namespace {
// Longest part of a line the message repeats; a runaway line is cut, not copied.
constexpr std::size_t kShownLineChars = 120;
}  // namespace

std::string ScriptProblem::message() const {
    if (line == 0) {
        return file + ": " + reason;
    }
    std::string shown =
        text.size() <= kShownLineChars ? text : text.substr(0, kShownLineChars - 3) + "...";
    return file + ":" + std::to_string(line) + ": `" + shown + "`: " + reason;
}

}  // namespace engine
