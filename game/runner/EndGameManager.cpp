/*
 * Builds the rows of a level end in edit mode and, in play, places and moves the highscore marker.
 * Generation clears the old children, walks the rows with a running health and depth, and then
 * places the marker from the store. In play the stored depth is read on the first frame, and
 * SetHighscorePosition starts a tween whose completion writes the new depth back. Both paths share
 * highscoreZ, which also feeds the marker's text.
 */
#include "game/runner/EndGameManager.h"

#include <string>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "game/core/Data.h"
#include "game/helper/MorrowExtensions.h"
#include "game/runner/ObstacleController.h"

namespace game {

namespace {
// The tag of the highscore marker, which the generator never removes.
constexpr const char* kHighscoreTag = "Highscore";
}  // namespace

void EndGameManager::describe(engine::FieldTable<EndGameManager>& f) {
    f.field("obstacleTemplates", &EndGameManager::obstacleTemplates);
    f.field("bigObstacleTemplate", &EndGameManager::bigObstacleTemplate);
    f.field("bigPrizeTemplate", &EndGameManager::bigPrizeTemplate);
    f.field("obstacleStartHealth", &EndGameManager::obstacleStartHealth);
    f.field("obstacleHealthIncrease", &EndGameManager::obstacleHealthIncrease);
    f.field("obstacleHealthIncreaseOfIncrease", &EndGameManager::obstacleHealthIncreaseOfIncrease);
    f.field("bigObstacleExtraHealth", &EndGameManager::bigObstacleExtraHealth);
    f.field("obstacleXAmount", &EndGameManager::obstacleXAmount);
    f.field("obstacleZAmount", &EndGameManager::obstacleZAmount);
    f.field("bigObstacleAppearanceNumber", &EndGameManager::bigObstacleAppearanceNumber);
    f.field("showBigPrize", &EndGameManager::showBigPrize);
    f.field("obstacleLength", &EndGameManager::obstacleLength);
    f.field("useHighscorePost", &EndGameManager::useHighscorePost);
    f.field("highscoreSign", &EndGameManager::highscoreSign);
    f.field("highscoreText", &EndGameManager::highscoreText);
}

// ==== Highscore marker ====

void EndGameManager::onFirstFrame() {
    AssignHighscoreObject();
}

// Runs on the first frame and again after each generation, so the marker's active state follows
// useHighscorePost in the saved level as well as in play.
void EndGameManager::AssignHighscoreObject() {
    engine::SceneObject* sign = highscoreSign.get();
    if (!useHighscorePost) {
        if (sign != nullptr) {
            sign->setActive(false);
        }
        return;
    }
    if (sign == nullptr) {
        world().log().error(
            "EndGameManager: useHighscorePost is on but highscoreSign is not assigned",
            object().name());
        return;
    }
    sign->setActive(true);
    // Without a stored record the depth is 0, which puts the marker level with this object. Only Z
    // is replaced; the sign keeps the X and Y given to it in the scene.
    highscoreZ = world().store().getFloat(Data::HighscoreZPos, 0.0f);
    engine::Vec3 local = sign->transform().localPosition();
    local.z = highscoreZ;
    sign->transform().setLocalPosition(local);
    SetHighscoreText();
}

void EndGameManager::SetHighscoreText() {
    if (engine::TextMesh* text = highscoreText.get()) {
        // The fraction is cut, not rounded: a depth of 123.9 reads "123m".
        text->setText(ObstacleController::WholeNumberText(highscoreZ) + "m");
        return;
    }
    world().log().error("EndGameManager: highscoreText is not assigned", object().name());
}

void EndGameManager::SetHighscorePosition(float zPos) {
    if (!useHighscorePost || setHighscoreCalled) {
        return;
    }
    // Set before the checks below, so the first call uses up the run's one attempt even when the
    // run did not pass the marker. A second obstacle touched at the level end then changes
    // nothing.
    setHighscoreCalled = true;
    engine::SceneObject* sign = highscoreSign.get();
    if (sign == nullptr) {
        world().log().error("EndGameManager: highscoreSign is not assigned", object().name());
        return;
    }
    // zPos is a world depth, so it is compared with the sign's world position and not with
    // highscoreZ, which is local. Ending exactly at the marker counts as no progress, and nothing
    // is stored.
    if (zPos <= sign->transform().position().z) {
        return;
    }
    // The callback holds a Ref instead of `this`, because the manager may be gone before the tween
    // ends; the depth is then not stored.
    engine::Ref<EndGameManager> self(this);
    world().tweens().moveZ(sign->transform(), zPos, kHighscoreMoveDuration).onComplete([self] {
        if (EndGameManager* manager = self.get()) {
            manager->StoreHighscore();
        }
    });
}

void EndGameManager::StoreHighscore() {
    engine::SceneObject* sign = highscoreSign.get();
    if (sign == nullptr) {
        return;
    }
    // The local depth is saved because AssignHighscoreObject restores a local position. Under an
    // unrotated, unscaled parent at world Z 200, a marker moved to world Z 260 is stored as 60,
    // and so fits level ends standing at other depths.
    const float localZ = sign->transform().localPosition().z;
    engine::SettingsStore& store = world().store();
    store.setFloat(Data::HighscoreZPos, localZ);
    store.flush();
    highscoreZ = localZ;
    SetHighscoreText();
}

// ==== Edit-time generator ====

void EndGameManager::CreateLevelEnd() {
    CreateLevelEnd(SpawnListener());
}

bool EndGameManager::CreateLevelEnd(const SpawnListener& onSpawned) {
    // In play the rows come from the saved level, so this guard keeps a stray call from destroying
    // them.
    if (!world().editMode()) {
        return false;
    }
    // Clearing comes first so that a repeated run replaces the rows instead of adding a second set
    // in the same places.
    ResetObjectOnEditMode();
    const bool spawned = SpawnObstacles(onSpawned);
    AssignHighscoreObject();
    return spawned;
}

void EndGameManager::ResetObjectOnEditMode() {
    const engine::Transform& self = transform();
    // Child 0 is always kept, so with fewer than two children there is nothing to remove.
    if (self.childCount() < 2) {
        return;
    }
    // The children are collected before any is destroyed, because immediate destruction changes
    // the child list and would shift the indexes of a running loop.
    std::vector<engine::Ref<engine::SceneObject>> doomed;
    for (std::size_t i = 1; i < self.childCount(); ++i) {
        engine::SceneObject& child = self.child(i).object();
        if (!child.compareTag(kHighscoreTag)) {
            doomed.emplace_back(&child);
        }
    }
    for (const engine::Ref<engine::SceneObject>& child : doomed) {
        if (engine::SceneObject* o = child.get()) {
            world().destroyImmediate(*o);
        }
    }
}

bool EndGameManager::HasObstacleTemplates() {
    if (obstacleTemplates.empty()) {
        MW_Print(world(), "Obstacle templates are not assigned.",
                 "The level end cannot be created.");
        return false;
    }
    // A longer list passes, but the rows take only the first four entries, so just those must be
    // assigned.
    if (obstacleTemplates.size() < static_cast<std::size_t>(kTemplateCycle)) {
        MW_Print(world(),
                 "Obstacle templates hold " + std::to_string(obstacleTemplates.size()) +
                     " entries; the rows cycle through " + std::to_string(kTemplateCycle) + ".",
                 "The level end cannot be created.");
        return false;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(kTemplateCycle); ++i) {
        if (!obstacleTemplates[i]) {
            MW_Print(world(), "Obstacle template " + std::to_string(i) + " is not assigned.",
                     "The level end cannot be created.");
            return false;
        }
    }
    // A copy of the level end (or of an object holding it) would grow inside itself.
    std::vector<engine::SceneObject*> used;
    // Entries past the first four are tested here too, although no row uses them. Unassigned ones
    // arrive as null and are skipped in the loop below.
    for (const engine::Ref<engine::SceneObject>& t : obstacleTemplates) {
        used.push_back(t.get());
    }
    used.push_back(bigObstacleTemplate.get());
    used.push_back(bigPrizeTemplate.get());
    for (const engine::SceneObject* t : used) {
        if (t != nullptr && transform().isChildOf(t->transform())) {
            MW_Print(world(), "Template " + t->name() + " holds the level end itself.",
                     "The level end cannot be created.");
            return false;
        }
    }
    return true;
}

bool EndGameManager::SpawnObstacles(const SpawnListener& onSpawned) {
    if (!HasObstacleTemplates()) {
        return false;
    }
    // Both values are running sums, so no row needs the closed formula. With start 10, increase 5
    // and increase of increase 2, the rows get 10, 15, 22 and 31.
    int health = obstacleStartHealth;
    int increase = obstacleHealthIncrease;
    float z = 0.0f;
    const int every = bigObstacleAppearanceNumber;
    for (int i = 0; i < obstacleLength; ++i) {
        const engine::SceneObject* big = bigObstacleTemplate.get();
        // With every = 5 the big rows are i = 4, 9, 14. Zero is tested first because a remainder
        // by zero is undefined. Without a big template the row falls back to three ordinary
        // obstacles.
        if (every != 0 && i % every == every - 1 && big != nullptr) {
            SpawnObstacle(*big, 0.0f, z, health + bigObstacleExtraHealth, onSpawned);
        } else {
            // The cycle follows the row index, so a big row still uses up a turn: with row 4 big,
            // row 5 takes template 1, not template 0.
            const engine::SceneObject& ordinary = *obstacleTemplates[i % kTemplateCycle];
            SpawnObstacle(ordinary, -obstacleXAmount, z, health, onSpawned);
            SpawnObstacle(ordinary, 0.0f, z, health, onSpawned);
            SpawnObstacle(ordinary, obstacleXAmount, z, health, onSpawned);
        }
        // This also runs after the last row. Three rows 6 apart stand at 0, 6 and 12 and leave z
        // at 18, so the prize goes to 28.
        z += obstacleZAmount;
        health += increase;
        increase += obstacleHealthIncreaseOfIncrease;
    }
    // z is 0 without rows, so the prize then stands at 10.
    if (const engine::SceneObject* prize = bigPrizeTemplate.get();
        prize != nullptr && showBigPrize) {
        Spawn(*prize, 0.0f, z + kPrizeDistance, onSpawned);
    }
    return true;
}

engine::SceneObject& EndGameManager::Spawn(const engine::SceneObject& templ, float x, float z,
                                           const SpawnListener& onSpawned) {
    engine::SceneObject& copy = world().instantiate(templ, &transform());
    copy.transform().setLocalPosition({x, 0.0f, z});
    // The listener hears of the copy once it is placed, but before SpawnObstacle sets its health,
    // so it must not read the row's health from the copy.
    if (onSpawned) {
        onSpawned(templ, copy);
    }
    return copy;
}

void EndGameManager::SpawnObstacle(const engine::SceneObject& templ, float x, float z, int health,
                                   const SpawnListener& onSpawned) {
    engine::SceneObject& copy = Spawn(templ, x, z, onSpawned);
    // A copy without the component stays in the row and is only reported, so one bad template does
    // not stop the generation.
    if (auto* obstacle = copy.getComponentInChildren<ObstacleController>(true)) {
        obstacle->ChangeHealth(static_cast<float>(health));
        return;
    }
    world().log().error("EndGameManager: template '" + templ.name() +
                            "' has no ObstacleController to take its row's health",
                        object().name());
}

}  // namespace game
