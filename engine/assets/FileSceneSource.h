// FileSceneSource: scenes read from scene files, scenes/<name>.json in the assets
// folder, and the build list read from build.json there:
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
    // Scenes built by `loader` (shared: the game loads templates through it too).
    explicit FileSceneSource(std::shared_ptr<SceneLoader> loader);

    // Builds scenes/<name>.json as template objects; nothing after one error line.
    std::optional<std::vector<SceneObject*>> prepare(World& world,
                                                     const std::string& name) override;
    // Reads build.json into world.scenes(); false (after one error line, with the
    // build list unchanged) when the file is broken or names a scene with no file.
    bool loadBuildList(World& world) const;

    // The file of the scene `name`, relative to the assets folder.
    static std::string scenePath(const std::string& name) { return "scenes/" + name + ".json"; }

  private:
    std::shared_ptr<SceneLoader> loader_;
};

}  // namespace engine
