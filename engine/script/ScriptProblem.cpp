#include "engine/script/ScriptProblem.h"

namespace engine {

std::string ScriptProblem::message() const {
    if (line == 0) {
        return file + ": " + reason;
    }
    return file + ":" + std::to_string(line) + ": `" + text + "`: " + reason;
}

}  // namespace engine
