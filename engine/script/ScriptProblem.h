// ScriptProblem: why a session stopped early, naming the script line at fault.
// ScriptFailure: the reason, thrown only inside the parser and the session while
// one line is handled; they turn it into a ScriptProblem and never let it out.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

struct ScriptProblem {
    std::string file;    // the script's file name
    int line = 0;        // 1-based; 0 when no single line is at fault (unreadable file)
    std::string text;    // the line as written
    std::string reason;  // what was wrong, e.g. "no root object 'Hnad' (roots: Hand, Track)"

    // One line for people: "file:line: `text`: reason".
    std::string message() const;
};

class ScriptFailure : public std::runtime_error {
  public:
    // A reason in one line; the caller adds the file and line.
    explicit ScriptFailure(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace engine
