// Launcher: starts another program, never through a shell. The platform service
// opens addresses with one; tests give it a recording one instead.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Launcher {
  public:
    virtual ~Launcher() = default;
    // Starts argv[0] (looked up on PATH) with the rest of `argv` as its arguments,
    // each passed exactly as it is. False, with `problem` saying why, when it could
    // not start.
    virtual bool launch(const std::vector<std::string>& argv, std::string& problem) = 0;
    // Programs started earlier that have since failed, one description each (a
    // launcher that does not watch its programs finish returns none).
    virtual std::vector<std::string> collectFailures() { return {}; }
};

}  // namespace engine
