// LoadError: why a scene, template or asset file was refused.
//
// Thrown only inside the loaders, while a file is being built; each layer adds
// where it was (file, object, component, field) and the loader's entry point turns
// the finished message into one error line. It never reaches the frame loop.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class LoadError : public std::runtime_error {
  public:
    // A problem described in one line, e.g. "expected a number, got \"fast\"".
    explicit LoadError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
