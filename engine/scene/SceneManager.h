// SceneManager: the build list, the active scene's name and scene switching.
//
// A load request is carried out at the end of the frame: the new scene is
// prepared from its source first, and only when that worked are the open scene's
// objects (all but those that survive scene loads) destroyed and the new ones made
// live. A scene that fails to prepare leaves the open scene running.
//
// A scene file's build can take long enough for a window to look frozen. The
// loading step is the window's way in: the scene builder runs it between the
// objects it makes. The step sees the open scene as the frame left it (the new
// objects are still templates) and must leave the world as it is, so a load
// gives the same world with a step as without one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;
class SceneObject;

// Where scenes come from (the scene-file loader; tests can give their own).
class SceneSource {
  public:
    virtual ~SceneSource() = default;
    // Builds the scene `name` as template objects of `world` and returns their roots,
    // or nothing (after logging why) when it cannot.
    virtual std::optional<std::vector<SceneObject*>> prepare(World& world,
                                                             const std::string& name) = 0;
};

class SceneManager {
  public:
    // Sets the ordered scene names of the build.
    void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }  // the build list
    int sceneCount() const { return static_cast<int>(buildList_.size()); }    // scenes in the build
    const std::string& activeSceneName() const { return active_; }  // empty before the first load
    // Asks for `name` to replace the open scene at the end of this frame.
    void loadScene(const std::string& name) { pending_ = name; }
    // The scene asked for this frame, if any.
    const std::optional<std::string>& pending() const { return pending_; }
    // Sets a step run now and then while a scene file is built; empty removes it.
    void setLoadingStep(std::function<void()> step) { loadingStep_ = std::move(step); }
    // Runs the loading step, if any (the scene builder calls it between objects).
    void stepLoading() const {
        if (loadingStep_) {
            loadingStep_();
        }
    }
    // Sets where scenes are read from.
    void setSource(std::shared_ptr<SceneSource> source) { source_ = std::move(source); }
    SceneSource* source() const { return source_.get(); }  // the scene source, or null

  private:
    friend class World;
    std::vector<std::string> buildList_;
    std::string active_;
    std::optional<std::string> pending_;
    std::shared_ptr<SceneSource> source_;
    std::function<void()> loadingStep_;
};

}  // namespace engine
