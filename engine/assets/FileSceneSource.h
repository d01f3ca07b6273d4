// FileSceneSource: scenes read from scene files, scenes/<name>.json in the assets
// folder, and the build list read from a file there (build.json unless told
// otherwise; each game mode names its own):
//
//     { "scenes": ["Menu", "Level1"] }
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"

namespace engine {

class SceneLoader;

class FileSceneSource final : public SceneSource {
  public:
    // The build list file when none is named, relative to the assets folder.
    static constexpr const char* kDefaultBuildList = "build.json";

    // Scenes built by `loader` (shared: the game loads templates through it too); the
    // build list is `buildList`, relative to the assets folder.
    explicit FileSceneSource(std::shared_ptr<SceneLoader> loader,
                             std::string buildList = kDefaultBuildList);

    // Builds scenes/<name>.json as template objects; nothing after one error line.
    std::optional<std::vector<SceneObject*>> prepare(World& world,
                                                     const std::string& name) override;
    // Reads the build list into world.scenes(); false (after one error line, with the
    // build list unchanged) when the file is broken or names a scene with no file.
    bool loadBuildList(World& world) const;

    // The file of the scene `name`, relative to the assets folder.
    static std::string scenePath(const std::string& name) { return "scenes/" + name + ".json"; }

  private:
    std::shared_ptr<SceneLoader> loader_;
    std::string buildList_;
};

}  // namespace engine
