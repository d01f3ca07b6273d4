/*
 * Places one layout under this object when it is created, chosen from the stored level number and
 * the tutorial flag. The tutorial wins while its flag is not 1; an empty Levels list places
 * nothing, the tutorial included.
 */
#include "game/core/LevelManager.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/helper/MorrowExtensions.h"

namespace game {

void LevelManager::describe(engine::FieldTable<LevelManager>& f) {
    f.field("Levels", &LevelManager::Levels);
    f.field("TutorialLevel", &LevelManager::TutorialLevel);
}

void LevelManager::onCreate() {
    engine::SettingsStore& store = world().store();
    const int level = store.getInt(Data::Level, 1);
    const int count = static_cast<int>(Levels.size());
    // Leaves before the remainder below, which would divide by zero.
    if (count == 0) {
        return;
    }
    // Levels only grow from 1; a damaged negative level still picks a layout.
    const int index = ((level % count) + count) % count;
    engine::SceneObject* tutorial = TutorialLevel.get();
    if (store.getInt(Data::TutorialPlayed, 0) != 1 && tutorial != nullptr) {
        MW_Print(world(), "Tutorial level loaded.");
        curLevel = &world().instantiate(*tutorial, &transform());
        return;
    }
    // Remainder 0 stands for the last layout: with 5 layouts, level 7 gives 2 and so Levels[1],
    // level 5 gives 0, so 5 and Levels[4].
    const int number = index == 0 ? count : index;
    engine::SceneObject* layout = Levels[static_cast<std::size_t>(number - 1)].get();
    if (layout == nullptr) {
        world().log().error("LevelManager: Levels entry " + std::to_string(number - 1) +
                                " is empty; give every entry a layout template",
                            object().name());
        return;
    }
    curLevel = &world().instantiate(*layout, &transform());
    world().log().info("Level loaded. Level index: " + std::to_string(index) +
                       " Current level: " + std::to_string(level));
}

}  // namespace game
