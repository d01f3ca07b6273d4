// ScriptParser: turns the text of a session script into commands
// (the language is written down in docs/SCRIPTING.md).
//
// Design note. The whole script is parsed before anything runs, so a typo near
// the end stops the session before its first frame. A line is cut at its first
// '#' outside quotes and split into words, bare or quoted ("Level 1", with \" and
// \\ inside); each command has an argument list its words are checked against.
// The VALUE of an expect is the raw rest of the line read as JSON, so it may hold
// spaces and quotes of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/script/ScriptCommand.h"
#include "engine/script/ScriptProblem.h"

namespace engine {

class ScriptParser {
  public:
    // Most frames one `frames` command runs (about 4.6 hours of play at 60 a second).
    static constexpr long long kMaxFrames = 1'000'000;
    // Most seconds one `seconds` command runs.
    static constexpr double kMaxSeconds = 10'000.0;
    // Highest finger id of `down`, `move` and `up`.
    static constexpr long long kMaxFinger = 99;

    // Parses `source` (read from `file`) into `out`; the first line that does not
    // parse is returned as the problem, with `out` holding the lines before it.
    static std::optional<ScriptProblem> parse(std::string_view source, const std::string& file,
                                              Script& out);
};

}  // namespace engine
