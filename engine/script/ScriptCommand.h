// The parsed form of a session script (docs/SCRIPTING.md): one command per
// script line, as plain data. ScriptParser makes it, ScriptSession runs it.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// What a script line asks for.
enum class ScriptVerb {
    Load,
    Frames,
    Seconds,
    Down,
    Move,
    Up,
    Tap,
    Type,
    TimeScale,
    Pause,
    Resume,
    Store,
    Query,
    Expect
};

// What a query (or an expect) reads.
enum class QueryKind { Transform, Active, Field, Key, Log, State, Tag, Param };

// One command and the line it came from.
struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Frames;
    int line = 0;                            // 1-based line number in the script
    std::string text;                        // the line as written, without comment and edges
    QueryKind query = QueryKind::Transform;  // what Query and Expect read
    std::string queryWord;                   // that kind as written ("field")
    std::vector<std::string> words;  // names in order: scene, path, component, field, key, type
    std::vector<double> numbers;  // numbers in order: frames, seconds, x, y, finger, stored value
    nlohmann::json expected;      // for Expect: the value the query must give
};

// A whole parsed script.
struct Script {
    std::string file;                     // where it was read from, for messages
    std::vector<ScriptCommand> commands;  // in line order
};

}  // namespace engine
