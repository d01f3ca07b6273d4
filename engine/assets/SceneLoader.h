// SceneLoader: turns scene and template files into template objects of a world.
//
// A load is all or nothing: the file and everything it pulls in (template
// instances, template roots it refers to, assets) is checked and built as template
// objects first; on any problem one error line names the file, the object path and
// the field, every template object the load made is destroyed, and the world is as
// it was. Template roots referred to by {"template": path} are built once per path
// per world and kept (scene loads do not destroy them); instantiate copies them.
// Parsed files are kept for the run: files are read once. While loadFile builds a
// file (a scene), the world's loading step runs between the objects made; a
// template loaded on its own (game code copying one mid-frame) runs no step.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/LoadState.h"
#include "engine/scene/Ref.h"

namespace engine {

class AssetLibrary;
class SceneObject;
class Transform;
class World;

class SceneLoader {
  public:
    // A loader reading from the folder of `assets`, which must outlive it.
    explicit SceneLoader(AssetLibrary& assets);
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Builds every root object of the file at `path` as template objects at the
    // world's template root and returns them in file order; nothing (after one error
    // line on the world's log) when the file is refused.
    std::optional<std::vector<SceneObject*>> loadFile(World& world, const std::string& path);
    // The template root of the template file at `path`, built on first use in this
    // world; null (after one error line) when the file is refused.
    SceneObject* loadTemplate(World& world, const std::string& path);
    // The shared assets that fields refer to.
    AssetLibrary& assets() { return assets_; }

  private:
    friend class SceneBuilder;
    // Runs `build` as one load: on a refusal undoes it and logs why.
    template <class Build>
    auto attempt(World& world, Build&& build)
        -> std::optional<decltype(build(std::declval<LoadState&>()))>;
    void undo(LoadState& state);
    // Runs the world's loading step while loadFile is building.
    void stepLoading(World& world) const;
    const nlohmann::json& document(const std::string& path);
    std::vector<SceneObject*> buildFile(LoadState& state, const std::string& path,
                                        Transform* parent);
    SceneObject& buildInstance(LoadState& state, const std::string& path, Transform* parent);
    SceneObject& templateRoot(LoadState& state, const std::string& path);

    AssetLibrary& assets_;
    bool buildingFile_ = false;                                  // inside loadFile
    std::unordered_map<std::string, nlohmann::json> documents_;  // by normalised path
    std::map<std::pair<const World*, std::string>, Ref<SceneObject>> templates_;
};

}  // namespace engine
