/*
 * Turns the runner's depth into the two shared numbers that the level bar reads. After each frame
 * FindTrack must succeed before anything is written: it caches the runner, the level end and both
 * depths, and searches the scene again in later frames as long as a reference is empty. When the
 * track is missing or has no length, the shared numbers keep what they held and one error is
 * logged.
 */
#include "game/ui/LevelProgressController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "game/runner/EndGameManager.h"
#include "game/ui/LevelSliderController.h"

namespace game {

namespace {

// The follower carrying `object`: on it or on one of its parents, or null.
engine::SplineFollower* followerOf(engine::SceneObject& object) {
    for (engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (auto* follower = t->object().getComponent<engine::SplineFollower>()) {
            return follower;
        }
    }
    return nullptr;
}

// The first active object under `root` (itself included) with an EndGameManager.
engine::SceneObject* findEnd(engine::Transform& root) {
    // An inactive object rules out its whole subtree; otherwise the object is tested before its
    // children, depth first.
    if (!root.object().activeInHierarchy()) {
        return nullptr;
    }
    if (root.object().getComponent<EndGameManager>() != nullptr) {
        return &root.object();
    }
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        if (engine::SceneObject* found = findEnd(root.child(i))) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void LevelProgressController::onAfterFrame() {
    if (!FindTrack()) {
        return;
    }
    engine::SceneObject* player = runner.get();
    const float length = endDepth - startDepth;
    // A positive length also keeps the bounds of the clamp below in order and gives the bar a
    // divisor above zero.
    if (length <= 0.0f) {
        ReportOnce("the level end lies at or behind the runner's start; progress stays empty");
        return;
    }
    LevelSliderController::maxValue = length;
    // With the start at 5 and the end at 105, a runner at 30 gives 25 of 100; one at 2 gives 0 and
    // one at 120 gives 100.
    LevelSliderController::value =
        std::clamp(player->transform().position().z - startDepth, 0.0f, length);
}

bool LevelProgressController::FindTrack() {
    // While both references hold, the cached depths stand; once either is empty, both objects and
    // both depths are found anew.
    if (runner && levelEnd) {
        return true;
    }
    const std::vector<engine::SceneObject*> players = world().findWithTag("Player");
    engine::SceneObject* end = FindLevelEnd();
    if (players.empty() || end == nullptr) {
        ReportOnce(players.empty()
                       ? "no runner tagged \"Player\" in the scene; progress stays empty"
                       : "no level end (EndGameManager) in the scene; progress "
                         "stays empty");
        return false;
    }
    runner = engine::Ref<engine::SceneObject>(players.front());
    levelEnd = engine::Ref<engine::SceneObject>(end);
    // The runner's own depth is the fallback, replaced below only when a follower with a path
    // carries it.
    startDepth = players.front()->transform().position().z;
    if (engine::SplineFollower* follower = followerOf(*players.front())) {
        if (engine::SplinePath* path = follower->path.get()) {
            startDepth = path->sampleAt(0.0f).point.z;
        }
    }
    endDepth = end->transform().position().z;
    return true;
}

engine::SceneObject* LevelProgressController::FindLevelEnd() const {
    for (engine::Transform* root : world().rootTransforms()) {
        if (engine::SceneObject* found = findEnd(*root)) {
            return found;
        }
    }
    return nullptr;
}

void LevelProgressController::ReportOnce(const char* what) {
    // One flag serves all messages, so after the first problem a different one stays silent too.
    if (!reported) {
        reported = true;
        world().log().error(std::string("LevelProgressController: ") + what, object().name());
    }
}

}  // namespace game
