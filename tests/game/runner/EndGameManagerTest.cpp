/*
 * Checks the two jobs of the level end's manager: moving the highscore marker when a run ends, and
 * building the rows of obstacles at edit time. The marker tests use HighscoreRig, a running world
 * whose store may hold an earlier highscore; an obstacle's EndGameOnLevelEnd starts the move and
 * simulated seconds carry it through. The generator tests use GeneratorRig, an edit-mode world:
 * they set the manager's fields, call CreateLevelEnd and read the level end's children back. Child
 * order matters there, because the floor must stay first.
 */
#include "game/runner/EndGameManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/TextMesh.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/runner/ObstacleController.h"
#include "tests/game/runner/ObstacleRig.h"

using game::EndGameManager;
using game::ObstacleController;

// ==== Highscore marker ====

namespace {

// A level end at the world origin, started, with a highscore sign (and its text)
// as its first child; obstacleAt adds end-of-level obstacles.
struct HighscoreRig : test::ObstacleRig {
    engine::SceneObject& levelEnd = world.createObject("Level End");
    engine::SceneObject& sign = world.createObject("Highscore", &levelEnd.transform());
    EndGameManager* manager = nullptr;

    HighscoreRig(std::optional<float> stored, bool usePost) {
        // The store is filled before the manager starts, since the marker takes its first position
        // from it. Without a value the key stays absent, which is not the same as a stored zero.
        if (stored) {
            world.store().setFloat(game::Data::HighscoreZPos, *stored);
        }
        sign.setTag("Highscore");
        sign.transform().setLocalPosition({1.5f, 2.0f, 0.0f});
        // The level end is inactive while the manager is added and its fields are set, so it does
        // not start with an unset sign or text. Switching it back on and running one frame then
        // starts it with everything in place.
        levelEnd.setActive(false);
        manager = &levelEnd.addComponent<EndGameManager>();
        manager->useHighscorePost = usePost;
        manager->highscoreSign = &sign;
        manager->highscoreText =
            &world.createObject("Distance", &sign.transform()).addComponent<engine::TextMesh>();
        levelEnd.setActive(true);
        world.runFrame();
    }
    ObstacleController& obstacleAt(float z) {
        ObstacleController& o = obstacle(
            "Block", [](ObstacleController& b) { b.maxHealth = 50.0f; }, &levelEnd);
        o.transform().setLocalPosition({0.0f, 0.0f, z});
        return o;
    }
    std::string text() const { return manager->highscoreText->text(); }
    float signZ() const { return sign.transform().localPosition().z; }
    float storedZ() { return world.store().getFloat(game::Data::HighscoreZPos, -1.0f); }
};

}  // namespace

TEST(EndGameManagerHighscore, ARunEndingShortOfTheMarkerLeavesItAndLaterTouchesChangeNothing) {
    HighscoreRig rig(40.0f, true);
    // 35 is short of the stored 40 and 57.8 is beyond it. The near one is touched first and uses
    // up the run's one chance, so the far one must not move the marker, although it would if
    // touched alone.
    ObstacleController& near = rig.obstacleAt(35.0f);
    ObstacleController& far = rig.obstacleAt(57.8f);
    ASSERT_TRUE(near.IsEndGameObstacle());
    EXPECT_FLOAT_EQ(rig.signZ(), 40.0f);
    EXPECT_FLOAT_EQ(rig.sign.transform().localPosition().x, 1.5f);  // X and Y kept
    EXPECT_EQ(rig.text(), "40m");

    near.EndGameOnLevelEnd();
    far.EndGameOnLevelEnd();  // the marker is handled once per run
    rig.seconds(1.0f);
    EXPECT_FLOAT_EQ(rig.signZ(), 40.0f);
    EXPECT_EQ(rig.text(), "40m");
    EXPECT_FLOAT_EQ(rig.storedZ(), 40.0f);
}

TEST(EndGameManagerHighscore, ARunEndingFartherMovesTheMarkerThereAndStoresItWhenTheMoveEnds) {
    HighscoreRig rig(40.0f, true);
    rig.obstacleAt(57.8f).EndGameOnLevelEnd();
    // The move is still under way after 0.2 s and over by 0.4 s; the store keeps 40 until it has
    // ended.
    rig.seconds(0.2f);
    EXPECT_GT(rig.signZ(), 40.0f);
    EXPECT_FLOAT_EQ(rig.storedZ(), 40.0f);
    rig.seconds(0.2f);
    EXPECT_FLOAT_EQ(rig.signZ(), 57.8f);
    EXPECT_FLOAT_EQ(rig.storedZ(), 57.8f);
    EXPECT_FLOAT_EQ(rig.manager->HighscoreZ(), 57.8f);
    // The text drops the decimals instead of rounding: 57.8 shows as 57m, not 58m.
    EXPECT_EQ(rig.text(), "57m");
    EXPECT_FALSE(rig.world.store().hasUnflushedChanges());
}

TEST(EndGameManagerHighscore, WithoutAStoredValueTheMarkerStartsAtZero) {
    HighscoreRig rig(std::nullopt, true);
    EXPECT_FLOAT_EQ(rig.signZ(), 0.0f);
    EXPECT_EQ(rig.text(), "0m");
}

TEST(EndGameManagerHighscore, WithThePostOffTheMarkerIsHiddenAndNeverMovesOrStores) {
    HighscoreRig rig(std::nullopt, false);
    EXPECT_FALSE(rig.sign.activeSelf());
    rig.obstacleAt(57.8f).EndGameOnLevelEnd();
    rig.seconds(1.0f);
    EXPECT_FLOAT_EQ(rig.signZ(), 0.0f);
    EXPECT_FALSE(rig.world.store().hasKey(game::Data::HighscoreZPos));
}

// ==== Edit-time generator ====

namespace {

// An edit-mode world holding obstacle templates "T0" to "T3", "Big" and "Prize",
// and a level end whose first child is its floor.
struct GeneratorRig {
    engine::World world;
    engine::SceneObject& levelEnd = world.createObject("Level End");
    EndGameManager& manager = levelEnd.addComponent<EndGameManager>();

    GeneratorRig() {
        world.log().setStderr(false);
        world.log().setCapture(true);
        world.setEditMode(true);
        world.createObject("Floor", &levelEnd.transform());
        for (int i = 0; i < 4; ++i) {
            manager.obstacleTemplates.emplace_back(
                &obstacleTemplate(std::string("T").append(std::to_string(i))));
        }
        manager.bigObstacleTemplate = &obstacleTemplate("Big");
        manager.bigPrizeTemplate = &world.createTemplate("Prize");
        manager.obstacleXAmount = 2.0f;
        manager.obstacleZAmount = 5.0f;
    }
    engine::SceneObject& obstacleTemplate(const std::string& name) {
        engine::SceneObject& t = world.createTemplate(name);
        t.transform().setLocalPosition({9.0f, 9.0f, 9.0f});  // the generator places copies itself
        t.addComponent<ObstacleController>().maxHealth = 1.0f;
        return t;
    }

    // One placed object: its template's name, local X and Z, and health (-1 for the prize).
    struct Placed {
        std::string name;
        float x, z, health;
        // Compares the floats exactly. That holds because the tests use small whole numbers, which
        // a float stores without rounding.
        bool operator==(const Placed&) const = default;
    };
    // The generated children (all but the floor), in order.
    std::vector<Placed> placed() const {
        std::vector<Placed> out;
        // Starts at 1 to pass over the floor. Copies carry their template's name, which is how a
        // test tells them apart.
        for (std::size_t i = 1; i < levelEnd.transform().childCount(); ++i) {
            const engine::SceneObject& o = levelEnd.transform().child(i).object();
            const auto* obstacle = o.getComponent<ObstacleController>();
            const engine::Vec3 p = o.transform().localPosition();
            EXPECT_FLOAT_EQ(p.y, 0.0f);
            out.push_back(
                {o.name(), p.x, p.z, obstacle != nullptr ? obstacle->MaxHealth() : -1.0f});
        }
        return out;
    }
    // Per row: the template name of its middle object and its health.
    std::vector<std::pair<std::string, float>> rows() const {
        std::vector<std::pair<std::string, float>> out;
        for (const Placed& p : placed()) {
            // An ordinary row of three and a big row both have just one object at X 0, so each
            // gives one entry. The prize also stands at X 0 and is kept out by its health of -1.
            if (p.x == 0.0f && p.health >= 0.0f) {
                out.emplace_back(p.name, p.health);
            }
        }
        return out;
    }
};

}  // namespace

TEST(EndGameManagerGenerator, RowHealthGrowsByAnIncreaseThatGrowsItself) {
    GeneratorRig rig;
    rig.manager.obstacleStartHealth = 2;
    rig.manager.obstacleHealthIncrease = 1;
    rig.manager.obstacleHealthIncreaseOfIncrease = 1;
    rig.manager.obstacleLength = 5;
    rig.manager.CreateLevelEnd();

    const std::vector<GeneratorRig::Placed> placed = rig.placed();
    ASSERT_EQ(placed.size(), 15u);
    // Health starts at 2 and the increase at 1, and the increase grows by 1 after each use: 2 + 1
    // = 3, 3 + 2 = 5, 5 + 3 = 8, 8 + 4 = 12.
    const float healths[] = {2, 3, 5, 8, 12};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const std::string name = std::string("T").append(std::to_string(row % 4));
        const float z = 5.0f * static_cast<float>(row);
        EXPECT_EQ(placed[row * 3 + 0], (GeneratorRig::Placed{name, -2.0f, z, healths[row]}));
        EXPECT_EQ(placed[row * 3 + 1], (GeneratorRig::Placed{name, 0.0f, z, healths[row]}));
        EXPECT_EQ(placed[row * 3 + 2], (GeneratorRig::Placed{name, 2.0f, z, healths[row]}));
    }
}

TEST(EndGameManagerGenerator, EveryNthRowIsOneBigObstacleWithExtraHealth) {
    using Rows = std::vector<std::pair<std::string, float>>;
    struct Case {
        int every;
        Rows rows;
    };
    // Health goes 1, 2, 3 and so on, and a big row adds 10 for itself alone: with every third row
    // big, the third has 3 + 10 = 13 and the next has 4, not 14. A value of 1 makes every row big
    // and 0 makes none.
    const Case cases[] = {
        {3, {{"T0", 1}, {"T1", 2}, {"Big", 13}, {"T3", 4}, {"T0", 5}, {"Big", 16}}},
        {1, {{"Big", 11}, {"Big", 12}, {"Big", 13}, {"Big", 14}, {"Big", 15}, {"Big", 16}}},
        {0, {{"T0", 1}, {"T1", 2}, {"T2", 3}, {"T3", 4}, {"T0", 5}, {"T1", 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.every);
        GeneratorRig rig;
        rig.manager.obstacleStartHealth = 1;
        rig.manager.obstacleHealthIncrease = 1;
        rig.manager.bigObstacleExtraHealth = 10;
        rig.manager.bigObstacleAppearanceNumber = c.every;
        rig.manager.obstacleLength = 6;
        rig.manager.CreateLevelEnd();
        EXPECT_EQ(rig.rows(), c.rows);
        int bigs = 0;
        for (const GeneratorRig::Placed& p : rig.placed()) {
            bigs += p.name == "Big" ? 1 : 0;
        }
        // A big row is one object and an ordinary row three, so with every third row big there are
        // 2 + 4 * 3 = 14 objects, with no big rows 18 and with nothing but big rows 6.
        EXPECT_EQ(rig.placed().size(), static_cast<std::size_t>(bigs + (6 - bigs) * 3));
    }
}

TEST(EndGameManagerGenerator, OrdinaryRowsKeepTheirPlaceInTheTemplateCycleAroundBigRows) {
    GeneratorRig rig;
    rig.manager.bigObstacleAppearanceNumber = 3;
    rig.manager.obstacleLength = 10;
    rig.manager.CreateLevelEnd();
    std::vector<std::string> names;
    for (const auto& [name, health] : rig.rows()) {
        names.push_back(name);
    }
    // The template follows from the row's index modulo four, and a big row uses up its turn. Row 2
    // is big, so row 3 takes T3, not T2; row 6 is the first to show T2.
    const std::vector<std::string> expected = {"T0",  "T1", "Big", "T3",  "T0",
                                               "Big", "T2", "T3",  "Big", "T1"};
    EXPECT_EQ(names, expected);
}

TEST(EndGameManagerGenerator, WithoutABigTemplateBigRowsAreOrdinary) {
    GeneratorRig rig;
    rig.manager.bigObstacleTemplate = nullptr;
    rig.manager.bigObstacleAppearanceNumber = 1;
    rig.manager.obstacleLength = 2;
    rig.manager.CreateLevelEnd();
    EXPECT_EQ(rig.placed().size(), 6u);
}

TEST(EndGameManagerGenerator, ThePrizeStandsTenBehindTheLastRowOrAtTenWithoutRows) {
    struct Case {
        int rows;
        bool show;
        bool hasTemplate;
        std::optional<float> prizeZ;
    };
    // The prize stands at the row count times the row step plus 10: 3 * 5 + 10 = 25 for three
    // rows, whose last is at Z 10, and 0 + 10 = 10 without rows.
    const Case cases[] = {
        {0, true, true, 10.0f},
        {3, true, true, 25.0f},
        {3, false, true, std::nullopt},
        {3, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        GeneratorRig rig;
        rig.manager.obstacleLength = c.rows;
        rig.manager.showBigPrize = c.show;
        if (!c.hasTemplate) {
            rig.manager.bigPrizeTemplate = nullptr;
        }
        rig.manager.CreateLevelEnd();
        std::optional<float> prizeZ;
        for (const GeneratorRig::Placed& p : rig.placed()) {
            if (p.name == "Prize") {
                EXPECT_FLOAT_EQ(p.x, 0.0f);
                prizeZ = p.z;
            }
        }
        EXPECT_EQ(prizeZ, c.prizeZ);
    }
}

TEST(EndGameManagerGenerator, RegeneratingKeepsTheFirstChildAndTheMarkerAndReplacesTheRest) {
    GeneratorRig rig;
    engine::SceneObject& marker = rig.world.createObject("Highscore", &rig.levelEnd.transform());
    marker.setTag("Highscore");
    rig.manager.obstacleLength = 2;
    rig.manager.CreateLevelEnd();
    // The first pass leaves floor, marker and six copies; the second must remove those six and add
    // one row of three, giving 2 + 3 = 5 children. A leftover from the old second row would show
    // up as T1.
    rig.manager.obstacleLength = 1;
    rig.manager.CreateLevelEnd();

    const engine::Transform& t = rig.levelEnd.transform();
    ASSERT_EQ(t.childCount(), 5u);
    EXPECT_EQ(t.child(0).object().name(), "Floor");
    EXPECT_EQ(t.child(1).object().name(), "Highscore");
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(t.child(i).object().name(), "T0");
    }
}

TEST(EndGameManagerGenerator, ItTellsItsListenerOfEveryCopyAndItsTemplate) {
    GeneratorRig rig;
    rig.manager.obstacleLength = 2;
    rig.manager.showBigPrize = true;
    std::vector<std::string> told;
    EXPECT_TRUE(rig.manager.CreateLevelEnd(
        [&](const engine::SceneObject& templ, engine::SceneObject& copy) {
            EXPECT_TRUE(templ.isTemplate());
            EXPECT_EQ(copy.transform().parent(), &rig.levelEnd.transform());
            told.push_back(templ.name());
        }));
    // One call per copy in the order of placing, with the prize last: two rows of three and one
    // prize make seven.
    EXPECT_EQ(told, (std::vector<std::string>{"T0", "T0", "T0", "T1", "T1", "T1", "Prize"}));
}

TEST(EndGameManagerGenerator, MissingTemplatesAreReportedAndNothingIsCreated) {
    struct Case {
        int templates;
        bool nullSecond;
        const char* line;
    };
    // Three rows would use just T0 to T2, yet a list of three is refused: the number of templates
    // is checked whatever the number of rows.
    const Case cases[] = {
        {0, false, "Obstacle templates are not assigned. The level end cannot be created."},
        {3, false, "Obstacle templates hold 3 entries; the rows cycle through 4."},
        {4, true, "Obstacle template 1 is not assigned. The level end cannot be created."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templates);
        GeneratorRig rig;
        rig.manager.obstacleTemplates.resize(static_cast<std::size_t>(c.templates));
        if (c.nullSecond) {
            rig.manager.obstacleTemplates[1] = nullptr;
        }
        rig.manager.obstacleLength = 3;
        rig.manager.showBigPrize = true;
        EXPECT_FALSE(rig.manager.CreateLevelEnd(nullptr));
        // Only the floor is left. The prize is not placed either, although its template is set, so
        // a refusal leaves no half-built level end.
        EXPECT_EQ(rig.levelEnd.transform().childCount(), 1u);
        EXPECT_TRUE(rig.world.log().contains(c.line));
    }
}

TEST(EndGameManagerGenerator, TheLevelEndCannotBeItsOwnTemplate) {
    GeneratorRig rig;
    // The obstacle templates are in order this time, and the one bad prize template is enough to
    // stop the row as well.
    rig.manager.bigPrizeTemplate = &rig.levelEnd;
    rig.manager.obstacleLength = 1;
    EXPECT_FALSE(rig.manager.CreateLevelEnd(nullptr));
    EXPECT_EQ(rig.levelEnd.transform().childCount(), 1u);
    EXPECT_TRUE(rig.world.log().contains("Template Level End holds the level end itself."));
}

TEST(EndGameManagerGenerator, OutsideEditModeItDoesNothing) {
    GeneratorRig rig;
    rig.world.setEditMode(false);
    rig.manager.obstacleLength = 3;
    EXPECT_FALSE(rig.manager.CreateLevelEnd(nullptr));
    EXPECT_EQ(rig.levelEnd.transform().childCount(), 1u);
}
