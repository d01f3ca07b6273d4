/*
 * Checks which layout a level manager places for a stored level and tutorial flag. The helper
 * struct owns a world with numbered layout templates and a tutorial template; each call to place
 * adds a new manager and returns the name of the layout found under it, or an empty string. A test
 * sets the store first, because the manager reads it as it becomes active.
 */
#include "game/core/LevelManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"

namespace {

// A world with layout templates "Layout 1".."Layout <count>" and a tutorial layout.
struct Layouts {
    engine::World world;
    std::vector<engine::Ref<engine::SceneObject>> levels;
    engine::SceneObject& tutorial = world.createTemplate("Tutorial");

    explicit Layouts(int count) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        for (int i = 1; i <= count; ++i) {
            levels.emplace_back(&world.createTemplate("Layout " + std::to_string(i)));
        }
    }

    // Creates a level manager for the stored state; the name of the layout it placed.
    std::string place(bool withTutorial) {
        engine::SceneObject& o = world.createObject("Level Manager");
        // Kept inactive while its fields are filled in: the manager does its placing on
        // activation, and would otherwise find an empty list of levels.
        o.setActive(false);
        auto& manager = o.addComponent<game::LevelManager>();
        manager.Levels = levels;
        manager.TutorialLevel = withTutorial ? &tutorial : nullptr;
        o.setActive(true);
        engine::SceneObject* placed = manager.curLevel.get();
        const bool isChild = placed != nullptr && placed->transform().parent() == &o.transform();
        return isChild ? placed->name() : "";
    }
};

}  // namespace

TEST(LevelManager, LayoutsCycleWithTheLevelNumber) {
    struct Case {
        int level;
        const char* layout;
        const char* line;
    };
    // The index is the level modulo the number of layouts, and index 0 stands for the last layout.
    // With three layouts, level 3 gives 0 and places Layout 3, and level 4 gives 1 and starts over
    // at Layout 1.
    const Case cases[] = {
        {1, "Layout 1", "Level loaded. Level index: 1 Current level: 1"},
        {2, "Layout 2", "Level loaded. Level index: 2 Current level: 2"},
        {3, "Layout 3", "Level loaded. Level index: 0 Current level: 3"},
        {4, "Layout 1", "Level loaded. Level index: 1 Current level: 4"},
    };
    for (const Case& c : cases) {
        Layouts l(3);
        l.world.store().setInt(game::Data::TutorialPlayed, 1);
        l.world.store().setInt(game::Data::Level, c.level);
        EXPECT_EQ(l.place(true), c.layout) << c.level;
        EXPECT_TRUE(l.world.log().contains(c.line)) << c.line;
    }
}

TEST(LevelManager, TheTutorialReplacesTheLayoutsUntilALevelIsCompleted) {
    // TutorialPlayed is not set yet, so the tutorial comes first although level 2 is stored.
    Layouts l(3);
    l.world.store().setInt(game::Data::Level, 2);
    EXPECT_EQ(l.place(true), "Tutorial");
    EXPECT_TRUE(l.world.log().contains("Tutorial level loaded. "));
    EXPECT_EQ(l.place(false), "Layout 2");  // no tutorial layout set
    l.world.store().setInt(game::Data::TutorialPlayed, 1);
    EXPECT_EQ(l.place(true), "Layout 2");
}

// An empty list ends the work before the tutorial is considered, and without a log line.
TEST(LevelManager, NoLayoutsPlaceNothingEvenWithATutorial) {
    Layouts l(0);
    EXPECT_EQ(l.place(true), "");
    EXPECT_TRUE(l.world.log().entries().empty());
}
