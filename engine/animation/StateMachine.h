// StateMachine: the parameters, clips, states and transitions an animator runs.
//
// Design note. This is shared, read-only data. Names are resolved to indices when
// the JSON is read, so an animator works with plain integers each frame and a typo
// is refused at load with a message naming the field, never discovered mid-run.
//
// JSON layout (every field but names is optional unless marked):
//   {
//     "parameters": [{"name": "Speed", "type": "float", "default": 1},
//                    {"name": "Run", "type": "bool"}, {"name": "Throw", "type": "trigger"}],
//     "clips": [{"name": "Throw", "length": 0.5, "loop": false,
//                "tracks": [{"path": "Gun", "property": "position" | "rotation" | "scale" |
//                            "active", "interpolation": "linear" | "smooth",
//                            "keys": [{"time": 0, "value": [0, 1, 0]}]}],
//                "events": [{"time": 0.2, "name": "ThrowShootEvent"}]}],
//     "states": [{"name": "Run", "clip": "Run", "speed": 1, "speedParameter": "Speed"}],
//     "defaultState": "Run",                      (the first state when left out)
//     "transitions": [{"from": "Run", "to": "Throw", "conditions": [...],
//                      "exitTime": 0.9, "blend": 0.1}],
//     "anyStateTransitions": [{"to": "Throw", "conditions": [{"parameter": "Throw"}]}]
//   }
// A clip's length defaults to its last key or event. Rotation values are Euler
// angles in degrees, active values booleans. A condition names a parameter and, for
// a float, "greater" or "less" a threshold; for a bool, "is" true or false; a
// trigger needs nothing more (it must be set).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/assets/FieldKind.h"

namespace engine {

// The kind of value a parameter holds.
enum class ParameterType { Float, Bool, Trigger };

// A named input of the state machine, set by game code through the animator.
struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

// What a condition asks of its parameter.
enum class ConditionTest { Greater, Less, IsTrue, IsFalse, TriggerSet };

// One test on one parameter; a transition needs all of its conditions to hold.
struct TransitionCondition {
    int parameter = 0;  // index into the parameters
    ConditionTest test = ConditionTest::TriggerSet;
    float threshold = 0.0f;  // Greater and Less only
};

// A move from one state (or from any state) to another.
struct AnimatorTransition {
    int to = 0;  // index of the destination state
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;       // fraction of the source clip (1 = one full pass) to wait for
    float blendDuration = 0.0f;  // seconds of crossfade into the destination
};

// A state plays one clip at a speed, optionally multiplied by a float parameter.
struct AnimatorState {
    std::string name;
    int clip = 0;  // index into the clips
    float speed = 1.0f;
    int speedParameter = -1;  // float parameter multiplying the speed, -1 for none
    std::vector<AnimatorTransition> transitions;  // checked in file order
};

struct StateMachine {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;                    // at least one once read
    std::vector<AnimatorTransition> anyStateTransitions;  // checked before the state's own
    int defaultState = 0;
    nlohmann::json source;  // the JSON it was read from, written back as it was

    // Reads the layout above; throws a LoadError naming the field on bad input.
    static StateMachine fromJson(const nlohmann::json& json);

    // Index of the parameter called `name`, or -1.
    int findParameter(std::string_view name) const;
    // Index of the state called `name`, or -1.
    int findState(std::string_view name) const;
};

// A state machine kept in an asset file's fields.
template <>
struct FieldKind<StateMachine> {
    static constexpr bool kHasRefs = false;
    static void read(StateMachine& out, const nlohmann::json& in, FieldReader&) {
        out = StateMachine::fromJson(in);
    }
    static nlohmann::json write(const StateMachine& v, const RefNamer&) { return v.source; }
};

}  // namespace engine
