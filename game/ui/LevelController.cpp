#include "game/ui/LevelController.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"

namespace game {

void LevelController::onFirstFrame() {
    // A request made before the first frame (a press on a disabled controller) is
    // the one request: clearing it here would load the scene a second time.
    if (isNextSceneLoaded) {
        return;
    }
    loadRoutine_ = startRoutine(LoadAfterAFrame());
}

engine::Routine LevelController::LoadAfterAFrame() {
    co_await engine::WaitFrame{};
    if (!isNextSceneLoaded) {
        RequestLevelScene();
    }
}

void LevelController::StopLoadRoutine() {
    if (isNextSceneLoaded) {
        return;
    }
    stopRoutine(loadRoutine_);
    RequestLevelScene();
}

void LevelController::RequestLevelScene() {
    isNextSceneLoaded = true;
    engine::SceneManager& scenes = world().scenes();
    const int levelScenes = scenes.sceneCount() - GameController::kNonLevelScenes;
    if (levelScenes < 1) {
        // Routing divides by the number of level scenes; without any there is nowhere to go.
        world().log().error(
            "LevelController: the build list holds no level scenes; add \"Level 1\" "
            "and on after the two scenes that are not levels in assets/build.json",
            object().name());
        return;
    }
    // A stored level of 0 or below (a damaged store) wraps like any other, onto a
    // scene that exists, rather than naming "Level -2".
    const int level = world().store().getInt(Data::Level, 1);
    const int remainder = ((level % levelScenes) + levelScenes) % levelScenes;
    const std::string name = GameController::kLevelScenePrefix +
                             std::to_string(remainder == 0 ? levelScenes : remainder);
    if (scenes.activeSceneName() != name) {
        scenes.loadScene(name);
    }
}

}  // namespace game
