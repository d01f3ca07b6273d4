/*
 * Builds scene and template files into a world as a transaction. Both public loads go through
 * attempt, which passes one LoadState down every nested build; it collects the files in progress
 * and what undo has to take back. Any failure travels as an exception up to attempt, which ends it
 * as a log line and an empty result. Parsed documents and finished template roots are cached under
 * normalised paths and outlive the load that made them.
 */
#include "engine/assets/SceneLoader.h"

#include <algorithm>
#include <exception>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

SceneLoader::SceneLoader(AssetLibrary& assets) : assets_(assets) {}

// ==== Entry points =============================================================

std::optional<std::vector<SceneObject*>> SceneLoader::loadFile(World& world,
                                                               const std::string& path) {
    buildingFile_ = true;
    auto roots = attempt(world, [&](LoadState& state) { return buildFile(state, path, nullptr); });
    buildingFile_ = false;
    return roots;
}

SceneObject* SceneLoader::loadTemplate(World& world, const std::string& path) {
    // The lambda returns a pointer because std::optional cannot hold a reference. Even when the
    // root is already cached, attempt still demands a registry first.
    std::optional<SceneObject*> root =
        attempt(world, [&](LoadState& state) { return &templateRoot(state, path); });
    return root ? *root : nullptr;
}

template <class Build>
auto SceneLoader::attempt(World& world, Build&& build)
    -> std::optional<decltype(build(std::declval<LoadState&>()))> {
    if (world.registry() == nullptr) {
        world.log().error(
            "Cannot load scene files: the world has no component registry "
            "(call World::setRegistry first)");
        return std::nullopt;
    }
    LoadState state{world, *world.registry(), {}, {}, {}};
    try {
        return build(state);
    } catch (const LoadError& e) {
        undo(state);
        world.log().error(e.what());
    } catch (const std::exception& e) {
        // A component's constructor threw: still refuse the whole file cleanly.
        undo(state);
        // buildFile skips its pop_back when an exception leaves it, so the last entry is still the
        // innermost file being built: if b throws while a is including it, the line starts with b.
        world.log().error((state.files.empty() ? std::string("load") : state.files.back()) + ": " +
                          e.what());
    }
    return std::nullopt;
}

void SceneLoader::stepLoading(World& world) const {
    if (buildingFile_) {
        world.scenes().stepLoading();
    }
}

void SceneLoader::undo(LoadState& state) {
    // Removes just the cache entries this load added; templates cached by earlier loads stay.
    // Roots then go newest first, skipping a Ref that is already empty.
    for (const std::string& key : state.cachedTemplates) {
        templates_.erase({&state.world, key});
    }
    for (auto it = state.roots.rbegin(); it != state.roots.rend(); ++it) {
        if (SceneObject* root = it->get()) {
            state.world.destroyImmediate(*root);
        }
    }
}

// ==== Files ====================================================================

const nlohmann::json& SceneLoader::document(const std::string& path) {
    if (auto it = documents_.find(path); it != documents_.end()) {
        return it->second;
    }
    // An unordered_map keeps references to its elements valid when it grows, so the document an
    // outer buildFile is walking survives nested files being added here. A read that throws stores
    // nothing.
    return documents_.emplace(path, assets_.folder().read(path)).first->second;
}

std::vector<SceneObject*> SceneLoader::buildFile(LoadState& state, const std::string& path,
                                                 Transform* parent) {
    std::string key = assets_.folder().normalize(path);
    const nlohmann::json& doc = document(key);
    state.files.push_back(key);
    std::vector<SceneObject*> roots = SceneBuilder(*this, state, key).build(doc, parent);
    state.files.pop_back();
    return roots;
}

SceneObject& SceneLoader::buildInstance(LoadState& state, const std::string& path,
                                        Transform* parent) {
    std::string key = assets_.folder().normalize(path);
    // Must run before buildFile pushes the key. With a including b and b including a, the stack
    // holds a and b when a comes up again, and the message ends "a -> b -> a".
    if (std::find(state.files.begin(), state.files.end(), key) != state.files.end()) {
        std::string chain;
        for (const std::string& f : state.files) {
            chain += f + " -> ";
        }
        throw LoadError(key + ": templates include each other in a cycle: " + chain + key);
    }
    std::vector<SceneObject*> roots = buildFile(state, key, parent);
    if (roots.size() != 1) {
        throw LoadError(key + ": a template file holds exactly one root object, not " +
                        std::to_string(roots.size()));
    }
    return *roots.front();
}

SceneObject& SceneLoader::templateRoot(LoadState& state, const std::string& path) {
    std::string key = assets_.folder().normalize(path);
    auto slot = std::make_pair(static_cast<const World*>(&state.world), key);
    if (auto it = templates_.find(slot); it != templates_.end()) {
        if (SceneObject* root = it->second.get()) {
            return *root;
        }
    }
    // Reached on first use or when the cached Ref has gone empty; the assignment below then
    // replaces the stale entry. The root is cached only once complete, so a template that needs
    // itself meets the cycle check instead of a half-built root.
    SceneObject& root = buildInstance(state, key, nullptr);
    templates_[slot] = Ref<SceneObject>(root);
    state.cachedTemplates.push_back(key);
    return root;
}

}  // namespace engine
