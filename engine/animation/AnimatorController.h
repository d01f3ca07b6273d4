// AnimatorController: the asset an animator runs, loaded once per run and shared by
// every animator that names it.
//
// An asset file holds the state machine (see StateMachine.h for its layout):
//   { "type": "AnimatorController", "fields": { "stateMachine": { "states": [...] } } }
// Register the type with AssetRegistry::add<AnimatorController>() and refer to it
// from an Animator's "controller" field as {"asset": "animation/Hand.json"}.
#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/animation/StateMachine.h"
#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"

namespace engine {

class Log;

class AnimatorController : public Asset {
    ENGINE_ASSET(AnimatorController)

  public:
    StateMachine machine;  // what animators of this controller run

    // A controller made in code from a state machine's JSON; on bad input logs one
    // line naming `sourceName` and the field, and returns null.
    static std::shared_ptr<AnimatorController> fromJson(const nlohmann::json& json,
                                                        std::string_view sourceName, Log& log);

    // Fields of the asset file.
    static void describe(FieldTable<AnimatorController>& f) {
        f.field("stateMachine", &AnimatorController::machine);
    }
};

}  // namespace engine
