/*
 * Turns a controller's JSON into a StateMachine whose names have been resolved to indices. read
 * works through the lists in order of dependence: parameters and clips, then the states that refer
 * to them, then the transitions that refer to states. Small readers check one value each and carry
 * its path along; the first bad value throws a LoadError through fail, so a caller gets a complete
 * machine or none. Later code can index without checking because every reference is looked up
 * here.
 */
#include "engine/animation/StateMachine.h"

#include <algorithm>
#include <string>

#include "engine/assets/LoadError.h"

namespace engine {

namespace {

using nlohmann::json;

// ==== Field reading ==========================================================
// Every reader takes the field's path in the file ("clips[0].keys[2].time") so a
// refusal names exactly what to fix.

std::string at(const std::string& where, const char* key) {
    // at("clips[0]", "name") gives "clips[0].name"; at the top level, where `where` is empty, the
    // key stands alone without a leading dot.
    return where.empty() ? std::string(key) : where + "." + key;
}

std::string at(const std::string& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

// Being noreturn lets readers such as readProperty end in a call to it without returning a value.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw LoadError(where + ": " + what);
}

// The pointer leads into `object` and lasts no longer than it. A key that is present with the
// value null is still returned, and then refused by the reader of its type.
const json* optionalField(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json& requiredField(const json& object, const char* key, const std::string& where) {
    const json* value = optionalField(object, key);
    if (value == nullptr) {
        fail(at(where, key), "is missing");
    }
    return *value;
}

void expectObject(const json& value, const std::string& where) {
    if (!value.is_object()) {
        fail(where, "expected an object, got " + value.dump());
    }
}

// Takes whole numbers as well as fractions, but not numbers written as text.
float number(const json& value, const std::string& where) {
    if (!value.is_number()) {
        fail(where, "expected a number, got " + value.dump());
    }
    return value.get<float>();
}

float numberAtLeastZero(const json& value, const std::string& where) {
    float n = number(value, where);
    if (n < 0.0f) {
        fail(where, "must not be negative, got " + value.dump());
    }
    return n;
}

// Strict: 0 and 1 are refused, so a flag can't be confused with a number.
bool boolean(const json& value, const std::string& where) {
    if (!value.is_boolean()) {
        fail(where, "expected true or false, got " + value.dump());
    }
    return value.get<bool>();
}

std::string text(const json& value, const std::string& where) {
    // The type is tested first because get_ref throws an exception of the JSON library, without
    // the field's path, on anything but a string.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        fail(where, "expected a non-empty name, got " + value.dump());
    }
    return value.get<std::string>();
}

Vec3 vec3(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3) {
        fail(where, "expected three numbers [x, y, z], got " + value.dump());
    }
    // The plain literal 0 could also convert to a null const char*, which would make the call to
    // at ambiguous; 1 and 2 can't.
    return {number(value[0], at(where, std::size_t{0})), number(value[1], at(where, 1)),
            number(value[2], at(where, 2))};
}

// The array under `key`, or an empty one when the key is absent.
const json& list(const json& object, const char* key, const std::string& where) {
    // Static because a reference to it is returned and must outlive the call.
    static const json empty = json::array();
    const json* value = optionalField(object, key);
    if (value == nullptr) {
        return empty;
    }
    if (!value->is_array()) {
        fail(at(where, key), "expected a list, got " + value->dump());
    }
    return *value;
}

// Returns the first match, which checkUnique relies on. The comparison is exact, including upper
// and lower case.
template <class T>
int indexByName(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ==== Parameters =============================================================

AnimatorParameter readParameter(const json& j, const std::string& where) {
    expectObject(j, where);
    AnimatorParameter p;
    p.name = text(requiredField(j, "name", where), at(where, "name"));
    std::string type = text(requiredField(j, "type", where), at(where, "type"));
    const json* def = optionalField(j, "default");
    if (type == "float") {
        p.type = ParameterType::Float;
        p.defaultValue = def ? number(*def, at(where, "default")) : 0.0f;
    } else if (type == "bool" || type == "trigger") {
        p.type = type == "bool" ? ParameterType::Bool : ParameterType::Trigger;
        // The test groups as (def && boolean(...)), so an absent default gives 0. Bools and
        // triggers share the float storage of the other parameters, and a trigger may start out
        // set.
        p.defaultValue = def && boolean(*def, at(where, "default")) ? 1.0f : 0.0f;
    } else {
        fail(at(where, "type"),
             "expected \"float\", \"bool\" or \"trigger\", got \"" + type + "\"");
    }
    return p;
}

// ==== Clips ==================================================================

AnimatedProperty readProperty(const json& j, const std::string& where) {
    std::string name = text(j, where);
    if (name == "position") {
        return AnimatedProperty::Position;
    }
    if (name == "rotation") {
        return AnimatedProperty::Rotation;
    }
    if (name == "scale") {
        return AnimatedProperty::Scale;
    }
    if (name == "active") {
        return AnimatedProperty::Active;
    }
    fail(where,
         "expected \"position\", \"rotation\", \"scale\" or \"active\", got \"" + name + "\"");
}

// The property decides the shape of "value": three numbers, or true or false for Active. Rotations
// are written as three Euler angles and converted here once, so playback works on quaternions
// only.
Keyframe readKey(const json& j, AnimatedProperty property, const std::string& where) {
    expectObject(j, where);
    Keyframe k;
    k.time = numberAtLeastZero(requiredField(j, "time", where), at(where, "time"));
    const json& value = requiredField(j, "value", where);
    std::string valueAt = at(where, "value");
    switch (property) {
        case AnimatedProperty::Position:
        case AnimatedProperty::Scale:
            k.value.vector = vec3(value, valueAt);
            break;
        case AnimatedProperty::Rotation:
            k.value.rotation = Quat::fromEuler(vec3(value, valueAt));
            break;
        case AnimatedProperty::Active:
            k.value.active = boolean(value, valueAt);
            break;
    }
    return k;
}

AnimationTrack readTrack(const json& j, const std::string& where) {
    expectObject(j, where);
    AnimationTrack t;
    // Unlike names, a path may be left out or be empty, so text isn't used for it; only a value
    // that isn't a string is refused.
    if (const json* path = optionalField(j, "path"); path && !path->is_string()) {
        fail(at(where, "path"),
             "expected a relative path such as \"Gun/Barrel\", got " + path->dump());
    } else if (path) {
        t.path = path->get<std::string>();
    }
    // Must be read before the keys, since readKey needs it to know what a value looks like.
    t.property = readProperty(requiredField(j, "property", where), at(where, "property"));
    if (const json* interp = optionalField(j, "interpolation")) {
        std::string name = text(*interp, at(where, "interpolation"));
        if (name != "linear" && name != "smooth") {
            fail(at(where, "interpolation"),
                 "expected \"linear\" or \"smooth\", got \"" + name + "\"");
        }
        t.interpolation = name == "smooth" ? Interpolation::Smooth : Interpolation::Linear;
    }
    const json& keys = list(j, "keys", where);
    // readClip calls keys.back() on each track, which needs at least one key.
    if (keys.empty()) {
        fail(at(where, "keys"), "a track needs at least one key");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        t.keys.push_back(readKey(keys[i], t.property, at(at(where, "keys"), i)));
    }
    // Keys may come in any order in the file. Sorting puts the latest one last, where readClip
    // looks for it, and the stable sort keeps keys with equal times in file order.
    std::stable_sort(t.keys.begin(), t.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Called only once the keys are complete and sorted; a later change to them would have to call
    // it again.
    t.findSteadyTurn();
    return t;
}

AnimationClip readClip(const json& j, const std::string& where) {
    expectObject(j, where);
    AnimationClip c;
    c.name = text(requiredField(j, "name", where), at(where, "name"));
    if (const json* loop = optionalField(j, "loop")) {
        c.loop = boolean(*loop, at(where, "loop"));
    }
    const json& tracks = list(j, "tracks", where);
    // Collects the latest time of any key or event, as the length for clips that give none: a last
    // key at 1.2 and an event at 1.5 give 1.5.
    float lastTime = 0.0f;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        c.tracks.push_back(readTrack(tracks[i], at(at(where, "tracks"), i)));
        lastTime = std::max(lastTime, c.tracks.back().keys.back().time);
    }
    const json& events = list(j, "events", where);
    for (std::size_t i = 0; i < events.size(); ++i) {
        std::string e = at(at(where, "events"), i);
        expectObject(events[i], e);
        ClipEvent ev;
        ev.time = numberAtLeastZero(requiredField(events[i], "time", e), at(e, "time"));
        ev.name = text(requiredField(events[i], "name", e), at(e, "name"));
        lastTime = std::max(lastTime, ev.time);
        c.events.push_back(std::move(ev));
    }
    const json* length = optionalField(j, "length");
    // A given length wins even when it is shorter than the last key. Zero is accepted, and
    // Animator::normalizedTime handles it.
    c.length = length ? numberAtLeastZero(*length, at(where, "length")) : lastTime;
    // Runs before the sort below so that the index in the message is the event's place in the
    // file. An event exactly at the clip's length is accepted; one beyond it is refused.
    for (std::size_t i = 0; i < c.events.size(); ++i) {
        if (c.events[i].time > c.length) {
            fail(at(at(at(where, "events"), i), "time"), std::to_string(c.events[i].time) +
                                                             " is past the clip's length " +
                                                             std::to_string(c.length));
        }
    }
    std::stable_sort(c.events.begin(), c.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return c;
}

// ==== States and transitions =================================================

int stateIndex(const StateMachine& c, const json& j, const std::string& where) {
    // Looks only among the states read so far, so it must not be called before the whole list is
    // in.
    std::string name = text(j, where);
    int index = c.findState(name);
    if (index < 0) {
        fail(where, "no state named \"" + name + "\"");
    }
    return index;
}

TransitionCondition readCondition(const StateMachine& c, const json& j, const std::string& where) {
    expectObject(j, where);
    TransitionCondition cond;
    std::string name = text(requiredField(j, "parameter", where), at(where, "parameter"));
    cond.parameter = c.findParameter(name);
    if (cond.parameter < 0) {
        fail(at(where, "parameter"), "no parameter named \"" + name + "\"");
    }
    // The parameter's type picks the test, and only the fields for that type are looked at. A
    // trigger needs none besides its name.
    switch (c.parameters[static_cast<std::size_t>(cond.parameter)].type) {
        case ParameterType::Float: {
            const json* greater = optionalField(j, "greater");
            const json* less = optionalField(j, "less");
            // Equal results mean both fields are present or both are absent. A range such as 1 to
            // 2 therefore takes two conditions on the same parameter.
            if ((greater == nullptr) == (less == nullptr)) {
                fail(where, "a float condition needs exactly one of \"greater\" or \"less\"");
            }
            cond.test = greater ? ConditionTest::Greater : ConditionTest::Less;
            cond.threshold =
                greater ? number(*greater, at(where, "greater")) : number(*less, at(where, "less"));
            break;
        }
        case ParameterType::Bool:
            cond.test = boolean(requiredField(j, "is", where), at(where, "is"))
                            ? ConditionTest::IsTrue
                            : ConditionTest::IsFalse;
            break;
        case ParameterType::Trigger:
            cond.test = ConditionTest::TriggerSet;
            break;
    }
    return cond;
}

// Doesn't check that `j` is an object; read does that before calling. Without conditions and
// exitTime the transition is ready at the first advance in its source state.
AnimatorTransition readTransition(const StateMachine& c, const json& j, const std::string& where) {
    AnimatorTransition t;
    t.to = stateIndex(c, requiredField(j, "to", where), at(where, "to"));
    const json& conditions = list(j, "conditions", where);
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        t.conditions.push_back(readCondition(c, conditions[i], at(at(where, "conditions"), i)));
    }
    if (const json* exit = optionalField(j, "exitTime")) {
        // A separate flag, because an exit time of 0 is a valid value and can't stand for "none".
        t.hasExitTime = true;
        t.exitTime = numberAtLeastZero(*exit, at(where, "exitTime"));
    }
    if (const json* blend = optionalField(j, "blend")) {
        t.blendDuration = numberAtLeastZero(*blend, at(where, "blend"));
    }
    return t;
}

AnimatorState readState(const StateMachine& c, const json& j, const std::string& where) {
    expectObject(j, where);
    AnimatorState s;
    s.name = text(requiredField(j, "name", where), at(where, "name"));
    std::string clip = text(requiredField(j, "clip", where), at(where, "clip"));
    // Stored as an index, so c.clips must be complete by now and must not be reordered later.
    s.clip = indexByName(c.clips, clip);
    if (s.clip < 0) {
        fail(at(where, "clip"), "no clip named \"" + clip + "\"");
    }
    if (const json* speed = optionalField(j, "speed")) {
        s.speed = numberAtLeastZero(*speed, at(where, "speed"));
    }
    if (const json* param = optionalField(j, "speedParameter")) {
        std::string name = text(*param, at(where, "speedParameter"));
        s.speedParameter = c.findParameter(name);
        // The index is tested first, as -1 can't be used to look up the type. A parameter of
        // another type is refused too, since its value multiplies the playing speed.
        if (s.speedParameter < 0 ||
            c.parameters[static_cast<std::size_t>(s.speedParameter)].type != ParameterType::Float) {
            fail(at(where, "speedParameter"), "no float parameter named \"" + name + "\"");
        }
    }
    return s;
}

// Names within one list must differ: states, clips and parameters are found by name.
template <class T>
void checkUnique(const std::vector<T>& items, const char* listName) {
    // Each name must find its own position. With the names A, B, A, the item at 2 finds 0 instead,
    // and the message points at the later one, as in "states[2]".
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (indexByName(items, items[i].name) != static_cast<int>(i)) {
            fail(at(at("", listName), i), "the name \"" + items[i].name + "\" is used twice");
        }
    }
}

// The order of the sections is fixed by what they look up, not by their order in the file. On a
// failure `c` is left half filled, so the caller must discard it.
void read(StateMachine& c, const json& j) {
    expectObject(j, "the file");
    const json& params = list(j, "parameters", "");
    for (std::size_t i = 0; i < params.size(); ++i) {
        c.parameters.push_back(readParameter(params[i], at("parameters", i)));
    }
    checkUnique(c.parameters, "parameters");
    const json& clips = list(j, "clips", "");
    for (std::size_t i = 0; i < clips.size(); ++i) {
        c.clips.push_back(readClip(clips[i], at("clips", i)));
    }
    checkUnique(c.clips, "clips");
    const json& states = list(j, "states", "");
    // An animator always starts in some state and uses its index without a further check, so an
    // empty machine is refused.
    if (states.empty()) {
        fail("states", "a controller needs at least one state");
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        c.states.push_back(readState(c, states[i], at("states", i)));
    }
    checkUnique(c.states, "states");
    if (const json* def = optionalField(j, "defaultState")) {
        c.defaultState = stateIndex(c, *def, "defaultState");
    }
    const json& transitions = list(j, "transitions", "");
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        std::string where = at("transitions", i);
        expectObject(transitions[i], where);
        int from = stateIndex(c, requiredField(transitions[i], "from", where), at(where, "from"));
        AnimatorTransition t = readTransition(c, transitions[i], where);
        // Stored with the source state in file order, which is also the order of priority:
        // Animator::pickTransition takes the first that is ready.
        c.states[static_cast<std::size_t>(from)].transitions.push_back(std::move(t));
    }
    const json& any = list(j, "anyStateTransitions", "");
    // These have no source state, so "from" isn't read; a target state is still required.
    for (std::size_t i = 0; i < any.size(); ++i) {
        std::string where = at("anyStateTransitions", i);
        expectObject(any[i], where);
        c.anyStateTransitions.push_back(readTransition(c, any[i], where));
    }
}

}  // namespace

StateMachine StateMachine::fromJson(const nlohmann::json& json) {
    StateMachine machine;
    read(machine, json);
    // Keeps the JSON as it was given, before sorting and the filling in of defaults.
    machine.source = json;
    return machine;
}

// Returns -1 for an unknown name; callers must test for it before indexing. The same goes for
// findState.
int StateMachine::findParameter(std::string_view name) const {
    return indexByName(parameters, name);
}

int StateMachine::findState(std::string_view name) const {
    return indexByName(states, name);
}

}  // namespace engine
