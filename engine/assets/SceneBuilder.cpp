/*
 * Builds the objects of one scene or template file from its JSON in two passes. The first walks
 * the entries depth first: it creates objects and components, applies their properties and records
 * ids in ids_, but only queues field values in pending_. The second reads that queue through the
 * registry, passing the builder itself as the FieldReader, so reference fields call back into
 * object, component and asset. Template instances are handed to the loader with the same state_,
 * which keeps nested files part of one load. A refusal is thrown as a LoadError that names its
 * place in the file.
 */
#include "engine/assets/SceneBuilder.h"

#include <exception>
#include <initializer_list>
#include <string_view>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldKind.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr const char* kRefForms = "{\"ref\": \"id\"}, {\"template\": \"path\"} or null";

std::string join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

std::string listOf(std::initializer_list<std::string_view> keys) {
    std::string out;
    for (std::string_view k : keys) {
        out += (out.empty() ? "" : ", ") + std::string(k);
    }
    return out;
}

// Refuses keys outside `allowed`: a misspelt key must not be dropped silently.
void checkKeys(const nlohmann::json& entry, std::initializer_list<std::string_view> allowed,
               const std::string& where, const char* what) {
    for (const auto& [key, value] : entry.items()) {
        bool known = false;
        for (std::string_view a : allowed) {
            known = known || key == a;
        }
        if (!known) {
            throw LoadError(where + ": unknown key '" + key + "' (" + what + " has " +
                            listOf(allowed) + ")");
        }
    }
}

// Refuses a value of the wrong shape at `where`.
[[noreturn]] void refuse(const std::string& where, const char* expected,
                         const nlohmann::json& got) {
    throw LoadError(where + ": expected " + expected + ", got " + fieldkind::shown(got));
}

// Runs `what`, putting `prefix` in front of any refusal it throws.
template <class F>
auto prefixed(const std::string& prefix, F&& what) {
    // Only LoadError is caught, so other exceptions pass through unchanged. When calls nest, the
    // outer prefix ends up first, and the message reads from the file inwards.
    try {
        return what();
    } catch (const LoadError& e) {
        throw LoadError(prefix + e.what());
    }
}
}  // namespace

SceneBuilder::SceneBuilder(SceneLoader& loader, LoadState& state, std::string file)
    : loader_(loader), state_(state), file_(std::move(file)) {}

// ==== First pass: objects and components =======================================

std::vector<SceneObject*> SceneBuilder::build(const nlohmann::json& doc, Transform* parent) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        throw LoadError(file_ + ": a scene or template file is {\"objects\": [...]}");
    }
    checkKeys(doc, {"objects"}, file_, "a scene or template file");
    std::vector<SceneObject*> roots;
    for (const nlohmann::json& entry : doc["objects"]) {
        // The path starts empty even when parent is set, so messages name objects as this file
        // nests them, not by where the caller attaches them.
        roots.push_back(&buildEntry(entry, parent, ""));
    }
    // Second pass: field values, now that every id of the file is known.
    for (const PendingFields& p : pending_) {
        prefixed(p.where + ", ",
                 [&] { state_.registry.readFields(*p.component, *p.fields, *this); });
        loader_.stepLoading(state_.world);
    }
    return roots;
}

SceneObject& SceneBuilder::buildEntry(const nlohmann::json& entry, Transform* parent,
                                      const std::string& parentPath) {
    if (!entry.is_object()) {
        refuse(file_ + ": " + (parentPath.empty() ? "objects" : "children of '" + parentPath + "'"),
               "an object entry", entry);
    }
    // The "template" key alone decides the kind. Each branch then checks its own key list, so
    // "components" beside "template" is refused, and so is "overrides" on a plain object.
    return entry.contains("template") ? buildInstance(entry, parent, parentPath)
                                      : buildObject(entry, parent, parentPath);
}

SceneObject& SceneBuilder::buildObject(const nlohmann::json& entry, Transform* parent,
                                       const std::string& parentPath) {
    std::string name = nameOf(entry, parentPath);
    std::string path = join(parentPath, name);
    std::string where = objectAt(path);
    checkKeys(entry,
              {"id", "name", "tag", "layer", "active", "position", "rotation", "scale",
               "components", "children"},
              where, "an object");
    SceneObject& object = state_.world.createTemplate(name, parent);
    // Recorded straight after creation, before a later step can refuse the entry, because build
    // removes nothing itself and undoing a load depends on this list. An object with a parent is
    // left out, as it belongs to its parent's tree.
    if (parent == nullptr) {
        state_.roots.emplace_back(object);
    }
    std::string tag;
    if (readProperty(entry, "tag", tag, where)) {
        object.setTag(tag);
    }
    int layer = 0;
    if (readProperty(entry, "layer", layer, where)) {
        object.setLayer(layer);
    }
    applyPose(object, entry, where);
    addId(entry, object, where);
    if (auto list = entry.find("components"); list != entry.end()) {
        buildComponents(object, *list, where);
    }
    loader_.stepLoading(state_.world);
    if (auto children = entry.find("children"); children != entry.end()) {
        if (!children->is_array()) {
            refuse(where + ", property 'children'", "an array", *children);
        }
        for (const nlohmann::json& child : *children) {
            buildEntry(child, &object.transform(), path);
        }
    }
    return object;
}

SceneObject& SceneBuilder::buildInstance(const nlohmann::json& entry, Transform* parent,
                                         const std::string& parentPath) {
    // An instance may leave out its name, and its root then keeps the one it was built with. A
    // name that is present must pass the same checks as an object's.
    std::string name = entry.contains("name") ? nameOf(entry, parentPath) : "";
    std::string shown =
        name.empty() ? "under '" + parentPath + "'" : "as '" + join(parentPath, name) + "'";
    // The place is worded in three ways: "as 'Arm/Sword'" for a named instance, "under 'Arm'" for
    // an unnamed child, and this one for an unnamed root, which has no path to quote.
    if (name.empty() && parentPath.empty()) {
        shown = "as a root object";
    }
    std::string templatePath;
    prefixed(file_ + ": instance " + shown + ", property 'template': ",
             [&] { FieldKind<std::string>::read(templatePath, entry["template"], *this); });
    SceneObject* built = nullptr;
    try {
        built = &loader_.buildInstance(state_, templatePath, parent);
    } catch (const LoadError& e) {
        throw LoadError(std::string(e.what()) + " (instanced " + shown + " in " + file_ + ")");
    }
    SceneObject& root = *built;
    if (!name.empty()) {
        root.setName(name);
    }
    // Computed after the renaming so that messages use the final name. The key check has to wait
    // for it, which is why a misspelt key is reported only once the template is built.
    std::string where = objectAt(join(parentPath, root.name()));
    checkKeys(entry,
              {"template", "id", "name", "active", "position", "rotation", "scale", "overrides"},
              where, "a template instance");
    applyPose(root, entry, where);
    addId(entry, root, where);
    if (auto overrides = entry.find("overrides"); overrides != entry.end()) {
        noteOverrides(root, *overrides, where);
    }
    return root;
}

void SceneBuilder::buildComponents(SceneObject& object, const nlohmann::json& list,
                                   const std::string& where) {
    if (!list.is_array()) {
        refuse(where + ", property 'components'", "an array", list);
    }
    for (const nlohmann::json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            refuse(where + ", components", "{\"type\": \"TypeName\", ...}", entry);
        }
        std::string typeName = entry["type"].get<std::string>();
        std::string at = where + ", component '" + typeName + "'";
        checkKeys(entry, {"type", "id", "enabled", "fields"}, at, "a component");
        const ComponentRegistry::Type* type = state_.registry.find(typeName);
        if (type == nullptr) {
            throw LoadError(at +
                            ": unknown component type (register it with ComponentRegistry::add)");
        }
        Component* made = nullptr;
        // Any standard exception from creation is turned into a LoadError, because prefixed and
        // buildInstance catch only that type when they add their place to a message.
        try {
            made = &type->create(object);
        } catch (const std::exception& e) {
            throw LoadError(at + ": could not be made: " + e.what());
        }
        Component& component = *made;
        bool enabled = true;
        if (readProperty(entry, "enabled", enabled, at)) {
            component.setEnabled(enabled);
        }
        addId(entry, component, at);
        if (auto fields = entry.find("fields"); fields != entry.end()) {
            // Queues a pointer into the document, not a copy, so the JSON must stay alive and
            // unmodified until build has worked through the queue. Reading waits because a field
            // may name an id that appears further down the file.
            pending_.push_back({&component, &*fields, at});
        }
    }
}

// Overrides adjust components that already exist under root; a missing object or component is
// refused, not created. An "enabled" value takes effect at once, while "fields" join the same
// queue as those of ordinary components.
void SceneBuilder::noteOverrides(SceneObject& root, const nlohmann::json& overrides,
                                 const std::string& where) {
    if (!overrides.is_object()) {
        refuse(where + ", property 'overrides'", "{\"Child/Path/ComponentType\": {...}}",
               overrides);
    }
    for (const auto& [key, value] : overrides.items()) {
        std::string at = where + ", override '" + key + "'";
        // "Arm/Hand/Weapon" splits at its last slash into the path "Arm/Hand" and the type
        // "Weapon". A plain "Weapon" has no slash, so the path is empty and the root itself is
        // meant.
        std::size_t slash = key.rfind('/');
        std::string path = slash == std::string::npos ? "" : key.substr(0, slash);
        std::string typeName = key.substr(slash == std::string::npos ? 0 : slash + 1);
        Transform* target = path.empty() ? &root.transform() : root.transform().find(path);
        if (target == nullptr) {
            throw LoadError(at + ": the template has no object '" + path + "'");
        }
        Component* component = nullptr;
        for (const auto& c : target->object().components()) {
            // The first component with exactly this type name is taken; if the object has two of
            // them, the second is left as it is.
            if (component == nullptr && c->typeName() == typeName) {
                component = c.get();
            }
        }
        if (component == nullptr) {
            throw LoadError(at + ": object '" + target->object().name() + "' has no " + typeName +
                            " component");
        }
        if (!value.is_object()) {
            refuse(at, "{\"enabled\": ..., \"fields\": {...}}", value);
        }
        checkKeys(value, {"enabled", "fields"}, at, "an override");
        bool enabled = true;
        if (readProperty(value, "enabled", enabled, at)) {
            component->setEnabled(enabled);
        }
        if (auto fields = value.find("fields"); fields != value.end()) {
            pending_.push_back({component, &*fields, at});
        }
    }
}

// Serves plain objects and template roots alike. Setters run only for keys that are present, so an
// instance that gives just "position" keeps the rotation and scale of its template.
void SceneBuilder::applyPose(SceneObject& object, const nlohmann::json& entry,
                             const std::string& where) {
    bool active = true;
    if (readProperty(entry, "active", active, where)) {
        object.setActive(active);
    }
    Vec3 v;
    if (readProperty(entry, "position", v, where)) {
        object.transform().setLocalPosition(v);
    }
    Quat q;
    if (readProperty(entry, "rotation", q, where)) {
        object.transform().setLocalRotation(q);
    }
    if (readProperty(entry, "scale", v, where)) {
        object.transform().setLocalScale(v);
    }
}

void SceneBuilder::addId(const nlohmann::json& entry, EngineObject& target,
                         const std::string& where) {
    std::string id;
    if (!readProperty(entry, "id", id, where)) {
        return;
    }
    // A slash is barred because resolve cuts a reference at its first one: an id "a/b" would be
    // looked up as "a" with a child "b".
    if (id.empty() || id.find('/') != std::string::npos) {
        throw LoadError(where + ", property 'id': '" + id +
                        "' is not an id (use a non-empty name without '/')");
    }
    // emplace leaves an existing entry alone and reports false, which is how a duplicate is
    // noticed. Objects and components share this map, so an object and a component cannot have the
    // same id either.
    if (!ids_.emplace(id, &target).second) {
        throw LoadError(where + ", property 'id': '" + id + "' is used twice in this file");
    }
}

std::string SceneBuilder::nameOf(const nlohmann::json& entry, const std::string& parentPath) const {
    std::string where =
        file_ + ": " +
        (parentPath.empty() ? "a root object" : "an object under '" + parentPath + "'");
    auto name = entry.find("name");
    if (name == entry.end()) {
        throw LoadError(where + " has no name");
    }
    // The type test must come first, since get on a value that is not a string throws something
    // other than a LoadError. Slashes are refused because they separate the names in a path.
    if (!name->is_string() || name->get<std::string>().empty() ||
        name->get<std::string>().find('/') != std::string::npos) {
        refuse(where + ", property 'name'", "a non-empty name without '/'", *name);
    }
    return name->get<std::string>();
}

template <class V>
bool SceneBuilder::readProperty(const nlohmann::json& entry, const char* key, V& out,
                                const std::string& where) {
    // An absent key returns false and leaves out untouched. A key set to null counts as present,
    // so "tag": null is refused, as a string field accepts only strings.
    auto value = entry.find(key);
    if (value == entry.end()) {
        return false;
    }
    prefixed(where + ", property '" + key + "': ", [&] { FieldKind<V>::read(out, *value, *this); });
    return true;
}

std::string SceneBuilder::objectAt(const std::string& path) const {
    return file_ + ": object '" + path + "'";
}

// ==== References ===============================================================

SceneBuilder::Target SceneBuilder::resolve(const nlohmann::json& value) {
    // The callers object and component deal with null before coming here. The Target returned has
    // exactly one of its two pointers set, and both callers rely on that to tell an object from a
    // component.
    if (!value.is_object() || value.size() != 1) {
        fieldkind::mismatch(kRefForms, value);
    }
    if (auto path = value.find("template"); path != value.end()) {
        if (!path->is_string()) {
            fieldkind::mismatch(kRefForms, value);
        }
        std::string p = path->get<std::string>();
        return {&loader_.templateRoot(state_, p), nullptr, "template '" + p + "'"};
    }
    auto ref = value.find("ref");
    if (ref == value.end() || !ref->is_string()) {
        fieldkind::mismatch(kRefForms, value);
    }
    std::string text = ref->get<std::string>();
    // "hero/Arm/Hand" gives the id "hero" and later the path "Arm/Hand". Without a slash, find
    // returns npos and substr takes the whole text as the id.
    std::size_t slash = text.find('/');
    std::string id = text.substr(0, slash);
    auto it = ids_.find(id);
    if (it == ids_.end()) {
        throw LoadError("no object or component has id '" + id + "' in this file");
    }
    if (auto* component = dynamic_cast<Component*>(it->second)) {
        if (slash != std::string::npos) {
            throw LoadError("'" + id +
                            "' is a component; a path of names can only follow an object id");
        }
        return {nullptr, component, "'" + id + "'"};
    }
    // The static_cast relies on addId being given only SceneObjects and Components: what is not a
    // component must be an object. Another kind of id owner would need its own test above.
    auto* object = static_cast<SceneObject*>(it->second);
    if (slash == std::string::npos) {
        return {object, nullptr, "'" + id + "'"};
    }
    std::string rest = text.substr(slash + 1);
    Transform* found = object->transform().find(rest);
    if (found == nullptr) {
        throw LoadError("'" + id + "' has no child '" + rest + "'");
    }
    return {&found->object(), nullptr, "'" + text + "'"};
}

SceneObject* SceneBuilder::object(const nlohmann::json& value) {
    if (value.is_null()) {
        return nullptr;
    }
    Target t = resolve(value);
    if (t.object == nullptr) {
        throw LoadError(t.shown + " is a component, but the field holds an object");
    }
    return t.object;
}

Component* SceneBuilder::component(const nlohmann::json& value, const RefTarget& target) {
    if (value.is_null()) {
        return nullptr;
    }
    Target t = resolve(value);
    if (t.component != nullptr) {
        if (!target.accepts(*t.component)) {
            throw LoadError(t.shown + " is a " + t.component->typeName() +
                            ", but the field holds a " + target.typeName);
        }
        return t.component;
    }
    // The reference names an object, so its first fitting component is used. A field that needs a
    // different one on the same object must name that component's own id.
    Component* picked = target.pick(*t.object);
    if (picked == nullptr) {
        throw LoadError(t.shown + " has no " + target.typeName + " component");
    }
    return picked;
}

std::shared_ptr<Asset> SceneBuilder::asset(const nlohmann::json& value) {
    if (value.is_null()) {
        return nullptr;
    }
    // Anything but an object with one key yields end(), so the next test refuses it before path is
    // dereferenced.
    auto path = value.is_object() && value.size() == 1 ? value.find("asset") : value.end();
    if (path == value.end() || !path->is_string()) {
        fieldkind::mismatch("{\"asset\": \"path\"} or null", value);
    }
    // The result is a plain Asset pointer; whether it is the type the field needs is checked by
    // the FieldKind for shared pointers, not here.
    return loader_.assets().load(path->get<std::string>());
}

}  // namespace engine
