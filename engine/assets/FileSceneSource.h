// FileSceneSource: scenes read from scene files and the build list read from a
// file in the assets folder (build.json unless told otherwise; each game mode
// names its own):
//
//     { "scenes": ["Menu", "Level1"] }
//
// The scenes of a build list live in the scenes/ folder next to it: build.json's
// in scenes/<name>.json, modes/<mode>/build.json's in
// modes/<mode>/scenes/<name>.json, so a mode's "Level 1" never meets another's.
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

    // Builds the scene file of `name` as template objects; nothing after one error line.
    std::optional<std::vector<SceneObject*>> prepare(World& world,
                                                     const std::string& name) override;
    // Reads the build list into world.scenes(); false (after one error line, with the
    // build list unchanged) when the file is broken or names a scene with no file.
    bool loadBuildList(World& world) const;

    // The file of the scene `name` of this build list, relative to the assets folder.
    std::string scenePath(const std::string& name) const { return scenePath(buildList_, name); }
    // The file of the scene `name` of the build list `buildList`: scenes/<name>.json
    // in the build list's folder.
    static std::string scenePath(const std::string& buildList, const std::string& name);

  private:
    std::shared_ptr<SceneLoader> loader_;
    std::string buildList_;
};

}  // namespace engine
