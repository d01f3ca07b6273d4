/*
 * Builds a shared controller from state machine JSON, turning the LoadError a bad field throws
 * into one log line that starts with the source name, and returning null; other exceptions pass
 * through to the caller.
 */
#include "engine/animation/AnimatorController.h"

#include <string>

#include "engine/assets/LoadError.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AnimatorController> AnimatorController::fromJson(const nlohmann::json& json,
                                                                 std::string_view sourceName,
                                                                 Log& log) {
    auto controller = std::make_shared<AnimatorController>();
    try {
        controller->machine = StateMachine::fromJson(json);
    } catch (const LoadError& e) {
        log.error(std::string(sourceName) + ": " + e.what());
        return nullptr;
    }
    return controller;
}

}  // namespace engine
