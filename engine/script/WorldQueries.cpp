/*
 * Answers script queries by reading the world as it stands at the moment of the call; no result is
 * kept between calls. value() picks a reader by query kind, and the readers that concern an object
 * first resolve its path through object(), while key and log queries go straight to the settings
 * store or the log. Failed lookups throw a ScriptFailure, often listing the names that would have
 * worked. A settings key that does not exist is an answer, null, and not a failure.
 */
#include "engine/script/WorldQueries.h"

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldKind.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/script/ScriptProblem.h"
#include "engine/store/SettingsStore.h"

namespace engine {

namespace {

// Names shown when a name is not found; long lists are cut.
constexpr std::size_t kNamesShown = 8;

// Ten nodes give eight names and then ", ...". An empty list gives an empty string, so callers
// word that case themselves.
std::string namesOf(const std::vector<Transform*>& nodes) {
    std::string out;
    for (std::size_t i = 0; i < nodes.size() && i < kNamesShown; ++i) {
        out += (i == 0 ? "" : ", ") + nodes[i]->object().name();
    }
    return nodes.size() > kNamesShown ? out + ", ..." : out;
}

// The first match in list order wins, so a later sibling with the same name cannot be reached by a
// path.
Transform* named(const std::vector<Transform*>& nodes, std::string_view name) {
    for (Transform* t : nodes) {
        if (t->object().name() == name) {
            return t;
        }
    }
    return nullptr;
}

}  // namespace

// ==== Objects ================================================================

SceneObject& WorldQueries::object(const std::string& path) const {
    // These are views into `path`, so walking it copies no text. Without a '/' the find gives
    // npos, substr then takes the whole string, and the loop below does not run.
    std::string_view rest = path;
    std::size_t slash = rest.find('/');
    std::string_view first = rest.substr(0, slash);
    Transform* node = named(world_.rootTransforms(), first);
    if (node == nullptr) {
        // Only the first name gets this world-wide lookup; later names must be direct children of
        // the node before them.
        SceneObject* anywhere = world_.find(first);
        // An empty first name, as in "/Menu", is refused here whatever the lookup returned.
        if (anywhere == nullptr || first.empty()) {
            const std::vector<Transform*>& roots = world_.rootTransforms();
            throw ScriptFailure(
                "no object '" + std::string(first) + "' (" +
                (roots.empty() ? "the scene is empty" : "the roots are " + namesOf(roots)) + ")");
        }
        node = &anywhere->transform();
    }
    // Each pass drops the name just handled and its slash: "Canvas/Menu/Play" leaves "Menu/Play",
    // then "Play", where no slash is found and the loop ends after that child. A trailing slash
    // leaves one empty name, which is still looked up as a child.
    while (slash != std::string_view::npos) {
        rest = rest.substr(slash + 1);
        slash = rest.find('/');
        std::string_view name = rest.substr(0, slash);
        Transform* child = named(node->children(), name);
        if (child == nullptr) {
            const std::vector<Transform*>& children = node->children();
            throw ScriptFailure("'" + pathOf(node->object()) + "' has no child '" +
                                std::string(name) + "' (" +
                                (children.empty() ? "it has no children"
                                                  : "its children are " + namesOf(children)) +
                                ")");
        }
        node = child;
    }
    return node->object();
}

// Climbs from the object to its root, putting each parent's name in front. Where siblings share a
// name the result reads back as the first of them, since paths hold names alone.
std::string WorldQueries::pathOf(const SceneObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        path = t->object().name() + "/" + path;
    }
    return path;
}

// ==== Values =================================================================

nlohmann::json WorldQueries::value(const ScriptCommand& command) const {
    // The words are taken by position without a size check, so the command must arrive with enough
    // of them: three for Field, two for Key and Param, one for the other kinds.
    const std::vector<std::string>& w = command.words;
    switch (command.query) {
        case QueryKind::Transform:
            return transform(w[0]);
        case QueryKind::Active:
            return object(w[0]).activeInHierarchy();
        case QueryKind::Field:
            return field(w[0], w[1], w[2]);
        case QueryKind::Key:
            return key(w[0], w[1]);
        case QueryKind::Log:
            return logLines(w[0]);
        case QueryKind::State:
            return animatorState(w[0]);
        case QueryKind::Tag:
            return object(w[0]).tag();
        case QueryKind::Param:
            return animatorParameter(w[0], w[1]);
    }
    // Reached only if `query` holds none of the kinds above.
    return nullptr;
}

nlohmann::json WorldQueries::transform(const std::string& path) const {
    const Transform& t = object(path).transform();
    // Adding 0 turns -0 into 0: read-back angles of an unturned object print as 0.
    auto numbers = [](Vec3 v) {
        using fieldkind::number;
        return nlohmann::json::array({number(v.x + 0.0f), number(v.y + 0.0f), number(v.z + 0.0f)});
    };
    return {{"position", numbers(t.position())},
            {"rotation", numbers(t.eulerAngles())},
            {"scale", numbers(t.lossyScale())}};
}

nlohmann::json WorldQueries::field(const std::string& path, const std::string& component,
                                   const std::string& name) const {
    SceneObject& o = object(path);
    const Component* found = nullptr;
    std::string types;
    // The loop runs through all components even after a match, because it also collects the type
    // names for the error message.
    for (const auto& c : o.components()) {
        // A component waiting to be destroyed counts as gone: it is neither matched nor listed.
        if (c->isDestroyPending()) {
            continue;
        }
        types += (types.empty() ? "" : ", ") + std::string(c->typeName());
        // With several components of one type, the first is the one read.
        if (found == nullptr && c->typeName() == component) {
            found = c.get();
        }
    }
    if (found == nullptr) {
        throw ScriptFailure("'" + path + "' has no component '" + component + "' (it has " +
                            (types.empty() ? "none" : types) + ")");
    }
    const ComponentRegistry* registry = world_.registry();
    // A world without a registry and a type the registry does not know end in the same failure
    // below.
    const ComponentRegistry::Type* type = registry ? registry->typeOf(*found) : nullptr;
    if (type == nullptr) {
        throw ScriptFailure("component type '" + component +
                            "' is not registered, so its fields are unknown; register it");
    }
    const Field<Component>* f = type->field(name);
    if (f == nullptr) {
        std::string names;
        for (const Field<Component>& each : type->fields) {
            names += (names.empty() ? "" : ", ") + each.name;
        }
        throw ScriptFailure(component + " has no field '" + name + "' (its fields are " +
                            (names.empty() ? "none" : names) + ")");
    }
    // Passed to the field's writer to turn a reference into a path a script can read. A target
    // that is neither a scene object nor a component, or that lookup() cannot find, becomes null.
    RefNamer byPath = [this](Handle target) -> nlohmann::json {
        EngineObject* o = world_.lookup(target);
        const SceneObject* so = dynamic_cast<const SceneObject*>(o);
        if (const auto* c = dynamic_cast<const Component*>(o)) {
            // A component is shown as the object it sits on, so references to two components of
            // one object print the same path.
            so = &c->object();
        }
        return so ? nlohmann::json{{"ref", pathOf(*so)}} : nlohmann::json();
    };
    return f->write(*found, byPath);
}

nlohmann::json WorldQueries::key(const std::string& name, const std::string& type) const {
    const SettingsStore& store = world_.store();
    // Checked before any typed read, because a missing key would also return the two differing
    // defaults and look like a type mismatch.
    if (!store.hasKey(name)) {
        return nullptr;
    }
    // A key of another type reads as the default, so two defaults that differ tell it apart.
    auto mismatch = [&] {
        return ScriptFailure("key '" + name + "' holds a value of another type than " + type);
    };
    if (type == "int") {
        int value = store.getInt(name, 0);
        // A stored int 0 reads 0 both times and passes. A stored string read as int gives 0 and
        // then 1, so it throws.
        if (value != store.getInt(name, 1)) {
            throw mismatch();
        }
        return value;
    }
    if (type == "float") {
        float value = store.getFloat(name, 0.0f);
        if (value != store.getFloat(name, 1.0f)) {
            throw mismatch();
        }
        return fieldkind::number(value);
    }
    // Any type word other than "int" and "float" ends up here and is read as a string.
    std::string value = store.getString(name, "");
    if (value != store.getString(name, "-")) {
        throw mismatch();
    }
    return value;
}

nlohmann::json WorldQueries::animatorState(const std::string& path) const {
    const Animator* animator = object(path).getComponent<Animator>();
    if (animator == nullptr) {
        throw ScriptFailure("'" + path + "' has no Animator, so it has no state");
    }
    return std::string(animator->currentState());
}

nlohmann::json WorldQueries::animatorParameter(const std::string& path,
                                               const std::string& name) const {
    const Animator* animator = object(path).getComponent<Animator>();
    // The controller is required as well, since the list of declared parameters comes from it.
    if (animator == nullptr || !animator->controller()) {
        throw ScriptFailure("'" + path + "' has no Animator with a controller, so it has no '" +
                            name + "' parameter");
    }
    // Looking the name up among the declared parameters first makes a misspelt name fail here and
    // never reach getFloat or getBool.
    for (const AnimatorParameter& p : animator->controller()->machine.parameters) {
        if (p.name == name) {
            // Every type other than Float is read with getBool, so it prints as true or false.
            return p.type == ParameterType::Float ? fieldkind::number(animator->getFloat(name))
                                                  : nlohmann::json(animator->getBool(name));
        }
    }
    throw ScriptFailure("the animator of '" + path + "' has no parameter '" + name + "'");
}

// Keeps the log's order and gives an empty array when nothing matches. The match is a
// case-sensitive substring test, so an empty text matches every entry.
nlohmann::json WorldQueries::logLines(const std::string& text) const {
    nlohmann::json lines = nlohmann::json::array();
    for (const LogEntry& e : world_.log().entries()) {
        if (e.message.find(text) != std::string::npos) {
            // The context is added to the printed line but not searched: message "no path" with
            // context "Cart" prints as "no path (Cart)", yet searching for "Cart" does not find
            // it.
            lines.push_back(e.context.empty() ? e.message : e.message + " (" + e.context + ")");
        }
    }
    return lines;
}

}  // namespace engine
