/*
 * Rebuilds the generated children of a level end and splices them into the file's text, leaving
 * everything outside that one array as it stood. The parsed JSON finds the object, the text
 * scanner finds its byte spans, and a world built from the file runs the generator; the list of
 * indices from the search ties these three views together. Each new child is then compared with
 * its template and written as an instance with overrides. regenerate only returns the new text and
 * write puts it on disk, so a refusal, thrown as LevelEndError, leaves the file untouched.
 */
#include "tools/LevelEndGenerator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetFolder.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldKind.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/modes/GameModes.h"
#include "game/runner/EndGameManager.h"
#include "tools/JsonTextScanner.h"

namespace tools {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// An empty parent means the top, so no leading slash appears: "" and "Box" give "Box", "Row" and
// "Box" give "Row/Box". CopyDiff uses these paths both as override keys and for Transform::find.
std::string join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// The text at `key` of a file entry, or "" when it holds none.
std::string textAt(const Json& entry, const char* key) {
    auto it = entry.find(key);
    // The is_string test matters because get<std::string> throws on other types; a numeric id
    // simply reads as "".
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// ==== Finding the level end in the file ====

// Where the level end's entry sits: objects[i0].children[i1]... and its name path.
struct Located {
    // Positions count every array element, even ones the search skips, so they also fit the text
    // scanner's elements and the children of the loaded object.
    std::vector<std::size_t> indices;
    std::string path;
    // Points into the parsed document, which therefore has to outlive this struct.
    const Json* entry = nullptr;
};

// The EndGameManager entry of an object entry's components, or null.
const Json* managerEntry(const Json& entry) {
    auto list = entry.find("components");
    if (list == entry.end() || !list->is_array()) {
        return nullptr;
    }
    for (const Json& c : *list) {
        if (c.is_object() && textAt(c, "type") == game::EndGameManager::kTypeName) {
            return &c;
        }
    }
    return nullptr;
}

// Collects all matches instead of stopping at the first, so that locate can tell "none" from
// "several" and list the candidates.
struct Search {
    std::string object;  // the id or name asked for; empty: any level end
    std::vector<Located> found;
    std::vector<std::string> instances;  // template instances answering to `object`

    // Walks depth first. `indices` is one shared stack, pushed and popped around each entry, and a
    // match stores a copy of it.
    void walk(const Json& list, std::vector<std::size_t>& indices, const std::string& parent) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& e = list[i];
            if (!e.is_object()) {
                continue;
            }
            indices.push_back(i);
            // With an empty `object` this is also true for entries lacking an id or name, which is
            // why both uses below test object.empty() first.
            const bool named = textAt(e, "id") == object || textAt(e, "name") == object;
            // An instance is not searched further, since its contents belong to the template's
            // file. It is remembered only when asked for by name, to let locate point to that
            // file.
            if (e.contains("template")) {
                if (!object.empty() && named) {
                    instances.push_back(textAt(e, "template"));
                }
            } else {
                const std::string path = join(parent, textAt(e, "name"));
                // A named object matches even without an EndGameManager; locate then reports that
                // precisely instead of claiming the object does not exist.
                if (object.empty() ? managerEntry(e) != nullptr : named) {
                    found.push_back({indices, path, &e});
                }
                if (auto children = e.find("children");
                    children != e.end() && children->is_array()) {
                    walk(*children, indices, path);
                }
            }
            indices.pop_back();
        }
    }
};

// Returns the single match or throws. An instance is mentioned only if no ordinary object matched.
Located locate(const Json& doc, const std::string& file, const std::string& object) {
    const std::string asked = object.empty() ? "an object with an EndGameManager"
                                             : "an object with the id or name '" + object + "'";
    // These tests have to come before doc["objects"] is used: on a const Json, operator[] with an
    // absent key is undefined behaviour.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        throw LevelEndError(file + ": not a scene or template file (no \"objects\" array)");
    }
    Search search{object, {}, {}};
    std::vector<std::size_t> indices;
    search.walk(doc["objects"], indices, "");
    if (search.found.empty()) {
        if (!search.instances.empty()) {
            throw LevelEndError(file + ": '" + object + "' is an instance of " +
                                search.instances.front() +
                                "; regenerate the level end in that template file instead");
        }
        throw LevelEndError(file + ": holds no " + asked);
    }
    if (search.found.size() > 1) {
        std::string paths;
        for (const Located& l : search.found) {
            paths += (paths.empty() ? "" : ", ") + std::string("'") + l.path + "'";
        }
        throw LevelEndError(file + ": several objects answer to " + asked + " (" + paths +
                            "); name one by its id");
    }
    const Located& at = search.found.front();
    if (managerEntry(*at.entry) == nullptr) {
        throw LevelEndError(file + ": object '" + at.path + "' has no EndGameManager");
    }
    return at;
}

// Every {"template": path} value inside `value`.
void templatePaths(const Json& value, std::vector<std::string>& out) {
    if (value.is_object()) {
        // Only an object with "template" as its sole key counts. One with further keys is searched
        // like any other value, and a path found twice is listed twice.
        if (value.size() == 1 && value.contains("template") && value["template"].is_string()) {
            out.push_back(value["template"].get<std::string>());
            return;
        }
        for (const auto& [key, item] : value.items()) {
            templatePaths(item, out);
        }
    } else if (value.is_array()) {
        for (const Json& item : value) {
            templatePaths(item, out);
        }
    }
}

// ==== Writing one placed copy ====

// The name path of `object` below `root` ("" for the root itself), or nothing when
// it lies outside.
std::optional<std::string> pathBelow(const engine::SceneObject& root,
                                     const engine::SceneObject& object) {
    // Climbs from the object to the root, putting each name in front: for Box inside Row, "Box"
    // becomes "Row/Box". Reaching the top without meeting the root means the object lies outside.
    std::string path;
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (t == &root.transform()) {
            return path;
        }
        path = path.empty() ? t->object().name() : t->object().name() + "/" + path;
    }
    return std::nullopt;
}

// Spells reference targets by where they sit below `root`, so that a template and
// its copy name their own parts alike and compare equal.
engine::RefNamer namerBelow(engine::World& world, const engine::SceneObject& root) {
    // The returned function holds references to the world and the root, so it must not outlive
    // them.
    return [&world, &root](engine::Handle h) -> Json {
        engine::EngineObject* target = world.lookup(h);
        const auto* object = dynamic_cast<const engine::SceneObject*>(target);
        // -1 stands for the object itself; otherwise this is the position in its component list,
        // which keeps two components of one type apart.
        int component = -1;
        if (const auto* c = dynamic_cast<const engine::Component*>(target)) {
            object = &c->object();
            const auto& list = object->components();
            for (std::size_t i = 0; i < list.size(); ++i) {
                component = list[i].get() == c ? static_cast<int>(i) : component;
            }
        }
        if (object != nullptr) {
            if (std::optional<std::string> path = pathBelow(root, *object)) {
                return {{"ref", *path}, {"component", component}};
            }
        }
        // Targets outside the root, and handles that resolve to nothing, keep their raw handle, so
        // template and copy compare equal only when both hold the same one.
        return {{"handle", {h.index1, h.generation}}};
    };
}

// True when a written value holds a reference (spelt by namerBelow).
bool holdsReference(const Json& value) {
    if (value.is_object()) {
        if (value.contains("ref") || value.contains("handle")) {
            return true;
        }
        for (const auto& [key, item] : value.items()) {
            if (holdsReference(item)) {
                return true;
            }
        }
    } else if (value.is_array()) {
        for (const Json& item : value) {
            if (holdsReference(item)) {
                return true;
            }
        }
    }
    return false;
}

// An array of local position, rotation and scale, in that order; instanceEntry picks them out by
// index 0, 1 and 2.
Json poseOf(const engine::SceneObject& o) {
    const engine::Transform& t = o.transform();
    const engine::RefNamer none;
    return {engine::FieldKind<engine::Vec3>::write(t.localPosition(), none),
            engine::FieldKind<engine::Quat>::write(t.localRotation(), none),
            engine::FieldKind<engine::Vec3>::write(t.localScale(), none)};
}

// Compares a placed copy with its template and collects the overrides that turn
// the one into the other.
struct CopyDiff {
    // Serves one copy only: the overrides pile up over the whole walk, and the members are
    // references to objects the caller keeps alive.
    engine::World& world;
    const engine::ComponentRegistry& registry;
    const engine::SceneObject& templRoot;
    const engine::SceneObject& copyRoot;
    std::string where;  // "file: object 'Path'" for messages
    OrderedJson overrides = OrderedJson::object();

    // Walks template and copy in step, pairing components and children by position, which works
    // only while both have the same shape.
    void object(const engine::SceneObject& t, const engine::SceneObject& c,
                const std::string& path) {
        // The root is exempt because instanceEntry writes its name, active flag and pose into the
        // entry itself. Overrides address components, so there is no place for such a change on an
        // object further down.
        if (!path.empty() &&
            (t.name() != c.name() || t.tag() != c.tag() || t.layer() != c.layer() ||
             t.activeSelf() != c.activeSelf() || poseOf(t) != poseOf(c))) {
            refuse("changed object '" + path + "' itself, which overrides cannot hold");
        }
        const auto& tc = t.components();
        const auto& cc = c.components();
        // Has to precede the loops, which index both sides with the template's counts.
        if (tc.size() != cc.size() || t.transform().childCount() != c.transform().childCount()) {
            refuse("added or removed parts of the copy below '" + path + "'");
        }
        for (std::size_t k = 0; k < tc.size(); ++k) {
            component(*tc[k], *cc[k], c, k, path);
        }
        for (std::size_t i = 0; i < t.transform().childCount(); ++i) {
            const engine::SceneObject& child = c.transform().child(i).object();
            object(t.transform().child(i).object(), child, join(path, child.name()));
        }
    }

    // Both sides are written out as JSON, each with references spelt relative to its own root, so
    // a copy pointing to its own part does not count as changed.
    void component(const engine::Component& t, const engine::Component& c,
                   const engine::SceneObject& owner, std::size_t index, const std::string& path) {
        OrderedJson change = OrderedJson::object();
        if (t.enabled() != c.enabled()) {
            change["enabled"] = c.enabled();
        }
        const Json before = registry.writeFields(t, namerBelow(world, templRoot));
        const Json after = registry.writeFields(c, namerBelow(world, copyRoot));
        if (before != after && after.is_object()) {
            OrderedJson fields = OrderedJson::object();
            for (const auto& [key, value] : after.items()) {
                if (before.value(key, Json()) == value) {
                    continue;
                }
                // Both values are tested, as a field may have changed to or from a reference. The
                // spelling made by namerBelow exists only for this comparison and must not reach
                // the file.
                if (holdsReference(value) || holdsReference(before.value(key, Json()))) {
                    refuse("changed the reference field '" + key + "' of " + c.typeName() +
                           "; only numbers, texts and flags can be written back");
                }
                fields[key] = OrderedJson::parse(value.dump());
            }
            change["fields"] = std::move(fields);
        }
        // Leaving here for unchanged components means that repeated types and repeated names are
        // refused only where a change would actually have to be addressed.
        if (change.empty()) {
            return;
        }
        // Override keys hold a type name but no position. With two components of one type, a
        // change to the first passes and a change to the second is refused.
        for (std::size_t k = 0; k < index; ++k) {
            if (std::string(owner.components()[k]->typeName()) == c.typeName()) {
                refuse("changed a second " + std::string(c.typeName()) + " on '" + path +
                       "'; overrides reach only the first component of a type");
            }
        }
        // With two siblings named "Box", the path "Box" leads to one of them; a change on the
        // other would land on the wrong object.
        if (!path.empty() && copyRoot.transform().find(path) != &owner.transform()) {
            refuse("changed '" + path + "', whose name path is not unique in the template");
        }
        // The key is the type name alone for the root, and "Row/Box/" followed by the type name
        // for a part further down.
        overrides[path.empty() ? c.typeName() : path + "/" + c.typeName()] = std::move(change);
    }

    [[noreturn]] void refuse(const std::string& what) const {
        throw LevelEndError(where + ": the generator " + what + " (copy of '" + templRoot.name() +
                            "')");
    }
};

// The file entry of one placed copy: an instance of its template's file.
OrderedJson instanceEntry(CopyDiff& diff, const std::string& templatePath) {
    // The keys go in by the order they should appear in the file. Position is written even when it
    // equals the template's, while name, active flag, rotation and scale appear only when they
    // differ.
    const engine::SceneObject& t = diff.templRoot;
    const engine::SceneObject& c = diff.copyRoot;
    const engine::RefNamer none;
    OrderedJson entry = OrderedJson::object();
    entry["template"] = templatePath;
    if (c.name() != t.name()) {
        entry["name"] = c.name();
    }
    if (c.activeSelf() != t.activeSelf()) {
        entry["active"] = c.activeSelf();
    }
    const Json pose = poseOf(c);
    const Json templPose = poseOf(t);
    entry["position"] = OrderedJson::parse(pose[0].dump());
    if (pose[1] != templPose[1]) {
        entry["rotation"] = OrderedJson::parse(pose[1].dump());
    }
    if (pose[2] != templPose[2]) {
        entry["scale"] = OrderedJson::parse(pose[2].dump());
    }
    // Fills diff.overrides, so it has to run before they are read below.
    diff.object(t, c, "");
    if (!diff.overrides.empty()) {
        entry["overrides"] = diff.overrides;
    }
    return entry;
}

// One line of JSON with a blank after every ':' and ',' and inside braces, and
// whole numbers without a decimal point: the way our files are written by hand.
std::string compact(const OrderedJson& value) {
    // Recurses through objects and arrays: {"position":[2.0,0.5,0.0]} comes out as { "position":
    // [2, 0.5, 0] }.
    if (value.is_object()) {
        if (value.empty()) {
            return "{}";
        }
        std::string out = "{ ";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            out += (first ? "" : ", ") + OrderedJson(key).dump() + ": " + compact(item);
            first = false;
        }
        return out + " }";
    }
    if (value.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += (i == 0 ? "" : ", ") + compact(value[i]);
        }
        return out + "]";
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // The bound keeps the value within what a double holds exactly and a long long can take.
        // Larger, fractional and non-finite numbers go through dump.
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) {
            return std::to_string(static_cast<long long>(v));
        }
    }
    return value.dump();
}

// ==== Splicing the children array into the text ====

// One line of the new children array: an entry (with the comment that followed it
// on its line), or a comment line.
struct Line {
    std::string text;
    bool isEntry = true;
    std::string trailing;
};

// The old children entries with their comments: a comment belongs to the entry it
// follows on the same line, else to the entry after it. Comments after the last
// entry's line are dropped.
struct OldEntry {
    // Covers the entry alone, without the comma or comments around it.
    TextSpan span;
    std::vector<std::string> leading;
    std::string trailing;
};

// Looks at the gaps before, between and after the entries. In "A, // x", then "// y" on its own
// line, then B, x trails A and y leads B.
std::vector<OldEntry> oldEntries(const JsonTextScanner& scan, std::string_view text,
                                 TextSpan array) {
    std::vector<OldEntry> out;
    for (TextSpan e : scan.elements(array)) {
        out.push_back({e, {}, {}});
    }
    // Spans end one past their last character, so +1 and -1 leave out the brackets.
    std::size_t from = array.begin + 1;
    for (std::size_t i = 0; i <= out.size(); ++i) {
        const std::size_t to = i < out.size() ? out[i].span.begin : array.end - 1;
        for (TextSpan c : scan.comments(from, to)) {
            const std::string comment(text.substr(c.begin, c.end - c.begin));
            // `from` stays at the previous entry's end for the whole gap, so once a line break has
            // passed, later comments no longer belong to that entry.
            const bool sameLine = text.substr(from, c.begin - from).find('\n') == std::string::npos;
            if (i > 0 && sameLine) {
                out[i - 1].trailing += (out[i - 1].trailing.empty() ? "" : " ") + comment;
            } else if (i < out.size()) {
                out[i].leading.push_back(comment);
            }
        }
        from = i < out.size() ? out[i].span.end : from;
    }
    return out;
}

// Puts the lines two blanks deeper than `indent` and the closing bracket at `indent`. Without a
// single entry the result is "[]", and comment lines are dropped too.
std::string arrayText(const std::vector<Line>& lines, const std::string& indent) {
    std::size_t lastEntry = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lastEntry = lines[i].isEntry ? i : lastEntry;
    }
    if (lastEntry == lines.size()) {
        return "[]";
    }
    std::string out = "[\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The last entry gets no comma even if comment lines follow it, and comment lines get none
        // at all.
        const bool comma = lines[i].isEntry && i != lastEntry;
        const std::string& trailing = lines[i].trailing;
        // The comma goes ahead of the trailing comment; behind a // comment it would be part of
        // the comment.
        out += indent + "  " + lines[i].text + (comma ? "," : "") +
               (trailing.empty() ? "" : " " + trailing) + "\n";
    }
    return out + indent + "]";
}

// The span of the level end's entry in the text.
TextSpan entrySpan(const JsonTextScanner& scan, const std::vector<std::size_t>& indices) {
    // Follows the indices through the text: {2, 0} means the third element of "objects", then the
    // first of its "children". The range checks catch a scanner and parser that count differently.
    TextSpan list;
    if (!scan.member(scan.root(), "objects", list)) {
        throw LevelEndError("the file's text has no \"objects\" array");
    }
    TextSpan entry;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        if (k > 0 && !scan.member(entry, "children", list)) {
            throw LevelEndError("the file's text and its parsed form disagree");
        }
        const std::vector<TextSpan> items = scan.elements(list);
        if (indices[k] >= items.size()) {
            throw LevelEndError("the file's text and its parsed form disagree");
        }
        entry = items[indices[k]];
    }
    return entry;
}

// The indentation of the entry's members ("children" among them).
std::string memberIndent(const JsonTextScanner& scan, TextSpan entry) {
    // Takes the first member whose line is indented, so new lines match the file's own style;
    // otherwise the entry's indentation plus two blanks.
    for (const TextMember& m : scan.members(entry)) {
        if (std::string_view indent = scan.indentOfLine(m.keySpan.begin); !indent.empty()) {
            return std::string(indent);
        }
    }
    return std::string(scan.indentOfLine(entry.begin)) + "  ";
}

// ==== Files ====

std::string readText(const fs::path& path) {
    // Binary mode keeps line endings as they are, so text outside the replaced array survives
    // unchanged and write can compare exact bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw LevelEndError(path.string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Turns the engine's LoadError into LevelEndError, the type the command catches.
std::string normalized(const fs::path& assets, const std::string& file) {
    try {
        return engine::AssetFolder(assets).normalize(file);
    } catch (const engine::LoadError& e) {
        throw LevelEndError(e.what());
    }
}

// The captured lines of `level`, each on its own line after a colon, for a message.
std::string linesOf(const engine::Log& log, engine::LogLevel level) {
    // Yields "" when no entry has that level, which regenerate uses as its test for an error-free
    // run.
    std::string out;
    for (const engine::LogEntry& e : log.entries()) {
        if (e.level == level) {
            out += "\n  " + (e.context.empty() ? "" : e.context + ": ") + e.message;
        }
    }
    return out;
}

// The level end's old "children" array, refused when the generator would keep one
// of its own rows: it keeps the first child (and the marker) on every run.
struct OldChildren {
    TextSpan array;
    std::vector<OldEntry> entries;
};

OldChildren oldChildren(const JsonTextScanner& scan, std::string_view text, TextSpan entry,
                        const std::string& where) {
    OldChildren old;
    if (scan.member(entry, "children", old.array)) {
        old.entries = oldEntries(scan, text, old.array);
    }
    // A generated comment leading the first entry means that no child of the level end's own
    // stands ahead of the rows. The text compared here has to match the start of
    // kGeneratedComment.
    const bool firstIsGenerated =
        !old.entries.empty() && !old.entries.front().leading.empty() &&
        old.entries.front().leading.front().starts_with("// Generated by holster_levelend");
    if (old.entries.empty() || firstIsGenerated) {
        throw LevelEndError(where +
                            ": the level end needs a first child of its own (its floor, say) "
                            "ahead of the rows: the generator keeps the first child and the "
                            "highscore marker and replaces every other child");
    }
    return old;
}

// The edit-mode world the file is built in, with the main mode's types (level ends
// are the runner's).
struct EditWorld {
    // Declaration order matters: members are destroyed in reverse, so the loader goes before the
    // library it uses, and the world before the registry it points to.
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    engine::World world;
    std::unique_ptr<engine::AssetLibrary> library;
    std::unique_ptr<engine::SceneLoader> loader;

    explicit EditWorld(const fs::path& assets) {
        // Types are registered before anything is loaded. The log is captured rather than printed,
        // so regenerate can put its messages into errors and notes.
        game::GameModes::main().registerTypes(components, assetTypes);
        world.setEditMode(true);
        world.log().setStderr(false);
        world.log().setCapture(true);
        world.setRegistry(&components);
        library = std::make_unique<engine::AssetLibrary>(engine::AssetFolder(assets), assetTypes);
        loader = std::make_unique<engine::SceneLoader>(*library);
    }
    // The level end's object, built from the file.
    engine::SceneObject& load(const std::string& path, const Located& at) {
        auto roots = loader->loadFile(world, path);
        if (!roots) {
            throw LevelEndError(path + ": the file does not load; it is left as it was:" +
                                linesOf(world.log(), engine::LogLevel::Error));
        }
        // The first index picks a root and the rest step down through children, relying on the
        // loader building objects in file order.
        engine::SceneObject* o = (*roots)[at.indices.front()];
        for (std::size_t k = 1; k < at.indices.size(); ++k) {
            o = &o->transform().child(at.indices[k]).object();
        }
        return *o;
    }
    // The template roots the manager's fields name, with their files.
    std::vector<std::pair<engine::Handle, std::string>> templates(const Json& managerJson) {
        // A path that does not load is left out here; a copy made from such a template is refused
        // later, when its handle finds no match.
        std::vector<std::string> paths;
        templatePaths(managerJson, paths);
        std::vector<std::pair<engine::Handle, std::string>> out;
        for (const std::string& p : paths) {
            if (engine::SceneObject* root = loader->loadTemplate(world, p)) {
                out.emplace_back(root->handle(), p);
            }
        }
        return out;
    }
};

}  // namespace

// ==== The command ====

LevelEndResult LevelEndGenerator::regenerate(const std::string& file,
                                             const std::string& object) const {
    const std::string path = normalized(assets_, file);
    const std::string text = readText(assets_ / path);
    Json doc;
    try {
        // The last two arguments make the parser throw on errors and accept comments.
        doc = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        throw LevelEndError(path + ": broken JSON: " + e.what());
    }
    const Located at = locate(doc, path, object);
    const std::string where = path + ": object '" + at.path + "'";
    const JsonTextScanner scan(text);
    const TextSpan entry = entrySpan(scan, at.indices);
    const OldChildren old = oldChildren(scan, text, entry, where);

    EditWorld edit(assets_);
    engine::SceneObject& levelEnd = edit.load(path, at);
    const auto templates = edit.templates(*managerEntry(*at.entry));
    // Recorded before the generator runs, in file order, so that position k here is also entry k
    // of old.entries.
    std::vector<engine::Handle> before;
    for (const engine::Transform* child : levelEnd.transform().children()) {
        before.push_back(child->object().handle());
    }
    if (before.size() != old.entries.size()) {
        throw LevelEndError(where + ": the file's text and its parsed form disagree");
    }
    std::vector<std::pair<engine::Handle, engine::Handle>> placed;  // template, copy
    // Drops the messages from loading, so that only those logged from here on count as errors or
    // become notes.
    edit.world.log().clearCapture();
    const bool generated = levelEnd.getComponent<game::EndGameManager>()->CreateLevelEnd(
        [&placed](const engine::SceneObject& templ, engine::SceneObject& copy) {
            placed.emplace_back(templ.handle(), copy.handle());
        });
    const std::string errors = linesOf(edit.world.log(), engine::LogLevel::Error);
    // A logged error is enough to refuse the result, even if the generator reports success; the
    // info lines are added to help explain it.
    if (!generated || !errors.empty()) {
        throw LevelEndError(where + ": the level end was not generated cleanly; the file is " +
                            "left as it was:" + errors +
                            linesOf(edit.world.log(), engine::LogLevel::Info));
    }

    // Follows the child order after generation. Old children that are gone are simply not met, and
    // their text and comments go with them.
    std::vector<Line> lines;
    for (const engine::Transform* child : levelEnd.transform().children()) {
        const engine::Handle h = child->object().handle();
        if (auto kept = std::find(before.begin(), before.end(), h); kept != before.end()) {
            const OldEntry& e = old.entries[static_cast<std::size_t>(kept - before.begin())];
            for (const std::string& comment : e.leading) {
                lines.push_back({comment, false, {}});
            }
            // A kept child is copied character for character from the old text, so its hand
            // formatting survives.
            lines.push_back(
                {text.substr(e.span.begin, e.span.end - e.span.begin), true, e.trailing});
            continue;
        }
        auto copy = std::find_if(placed.begin(), placed.end(),
                                 [h](const auto& pair) { return pair.second == h; });
        if (copy == placed.end()) {
            throw LevelEndError(where + ": the generator left a child it did not report");
        }
        const auto& templRoot = *static_cast<engine::SceneObject*>(edit.world.lookup(copy->first));
        auto templ = std::find_if(templates.begin(), templates.end(),
                                  [&copy](const auto& t) { return t.first == copy->first; });
        if (templ == templates.end()) {
            throw LevelEndError(where + ": '" + templRoot.name() +
                                "' is not a template file; give the EndGameManager its "
                                "templates as {\"template\": \"templates/...\"}");
        }
        // Tied to the first copy reported, so the comment appears once, however many rows follow.
        if (copy == placed.begin()) {
            lines.push_back({kGeneratedComment, false, {}});
        }
        CopyDiff diff{edit.world, edit.components, templRoot, child->object(), where};
        lines.push_back({compact(instanceEntry(diff, templ->second)), true, {}});
    }

    // Edits a copy, because the spans are offsets into `text` and the scanner still has to read
    // the old indentation.
    std::string out = text;
    out.replace(old.array.begin, old.array.end - old.array.begin,
                arrayText(lines, memberIndent(scan, entry)));
    if (!Json::accept(out, true)) {
        throw LevelEndError(where +
                            ": the regenerated text does not parse; the file is left as it was");
    }
    std::vector<std::string> notes;
    for (const engine::LogEntry& e : edit.world.log().entries()) {
        notes.push_back(e.message);
    }
    return {out, at.path, static_cast<int>(placed.size()), std::move(notes)};
}

// Returns false without touching the file when the content is already the same.
bool LevelEndGenerator::write(const std::string& file, const std::string& text) const {
    const fs::path target = assets_ / normalized(assets_, file);
    if (fs::exists(target) && readText(target) == text) {
        return false;
    }
    // Sits beside the target so that the rename stays within one folder; until then the old file
    // remains complete.
    const fs::path temporary = target.string() + ".levelend.tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so a full disk shows up in the test below rather than going
        // unnoticed in the destructor.
        out.close();
        if (!out) {
            fs::remove(temporary);
            throw LevelEndError(target.string() + ": cannot be written");
        }
    }
    std::error_code error;
    // The overload with an error code does not throw, which leaves room to remove the temporary
    // file first.
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary);
        throw LevelEndError(target.string() + ": cannot be replaced: " + error.message());
    }
    return true;
}

std::string LevelEndGenerator::assetPath(const fs::path& location) const {
    // A path that exists as given wins over one of the same name in the assets folder.
    const fs::path onDisk = fs::exists(location) ? location : assets_ / location;
    if (!fs::is_regular_file(onDisk)) {
        throw LevelEndError(location.string() + ": no such file, here or in " + assets_.string());
    }
    // Both sides are made canonical first, so links and ".." cannot distort the comparison. With
    // assets in /p/assets, /p/assets/scenes/a gives "scenes/a", while /p/other/a gives
    // "../other/a" and is refused.
    const fs::path inside =
        fs::weakly_canonical(onDisk).lexically_relative(fs::weakly_canonical(assets_));
    if (inside.empty() || *inside.begin() == "..") {
        throw LevelEndError(location.string() + ": not inside the assets folder " +
                            assets_.string());
    }
    return inside.generic_string();
}

}  // namespace tools
