/*
 * Runs the level end generator on throwaway copies of a fixture folder and checks the text it
 * returns, the file it writes and the scene that loads from it. The tests build a generator on the
 * root of a FixtureFolder; regenerate returns the new text, and write puts it in the file. One
 * helper picks out the raw text around the generated array, another loads the scene through the
 * game's type registration and the scene loader, so layout and meaning are checked apart.
 */
#include "tools/LevelEndGenerator.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/World.h"
#include "game/runner/ObstacleController.h"
#include "tools/JsonTextScanner.h"

namespace fs = std::filesystem;
using tools::LevelEndError;
using tools::LevelEndGenerator;

namespace {

constexpr const char* kScene = "scenes/LevelEnd.json";

// A copy of the fixture assets folder (tests/tools/fixtures/levelend) in a fresh
// temporary folder, removed again at the end.
struct FixtureFolder {
    fs::path root;
    FixtureFolder() {
        std::string dir = (fs::temp_directory_path() / "holster-levelend-XXXXXX").string();
        // mkdtemp fills in the X's inside dir itself, so dir has to be a writable string and names
        // the new folder only after the call.
        root = mkdtemp(dir.data()) != nullptr ? fs::path(dir) : fs::path();
        fs::copy(HOLSTER_SOURCE_DIR "/tests/tools/fixtures/levelend", root,
                 fs::copy_options::recursive);
    }
    ~FixtureFolder() { fs::remove_all(root); }
    std::string read(const std::string& file) const {
        std::ifstream in(root / file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void replace(const std::string& file, const std::string& from, const std::string& to) const {
        std::string text = read(file);
        // Only the first match changes. When from is not in the file, find gives npos and replace
        // throws std::out_of_range, so an edit that no longer fits the fixture cannot pass
        // unnoticed.
        text.replace(text.find(from), from.size(), to);
        std::ofstream(root / file) << text;
    }
};

// The text before and after the level end's "children" array.
std::pair<std::string, std::string> aroundChildren(const std::string& text) {
    tools::JsonTextScanner scan(text);
    tools::TextSpan objects, children;
    scan.member(scan.root(), "objects", objects);
    // The level end is the second entry of "objects", the same index loadLevelEnd uses. The
    // children span includes its brackets, so the first part stops before '[' and the second
    // starts after ']'.
    scan.member(scan.elements(objects)[1], "children", children);
    return {text.substr(0, children.begin), text.substr(children.end)};
}

// One loaded child of the level end: name, local X and Z, maximum health and shown
// number (-1 and "" when it is no obstacle).
struct Child {
    std::string name;
    float x, z, health;
    std::string shown;
    bool operator==(const Child&) const = default;
};

std::vector<Child> loadLevelEnd(const fs::path& assets) {
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    app::registerGameTypes(components, assetTypes);
    engine::AssetLibrary library(engine::AssetFolder(assets), assetTypes);
    engine::SceneLoader loader(library);
    // Declared after the registries, library and loader, so it is destroyed first, while the
    // component registry it points to still exists.
    engine::World world;
    world.log().setStderr(false);
    world.setRegistry(&components);
    auto roots = loader.loadFile(world, kScene);
    // ASSERT_TRUE needs a function returning void, so this records the failure and the early
    // return hands back an empty list.
    EXPECT_TRUE(roots.has_value());
    std::vector<Child> out;
    if (!roots) {
        return out;
    }
    for (const engine::Transform* t : (*roots)[1]->transform().children()) {
        const auto* obstacle = t->object().getComponent<game::ObstacleController>();
        const auto* text = obstacle != nullptr ? obstacle->healthText.get() : nullptr;
        out.push_back({t->object().name(), t->localPosition().x, t->localPosition().z,
                       obstacle != nullptr ? obstacle->MaxHealth() : -1.0f,
                       text != nullptr ? text->text() : ""});
    }
    return out;
}

}  // namespace

TEST(LevelEndGenerator, RegeneratingTwiceGivesTheSameFileAndLeavesEverythingElseAsItWas) {
    FixtureFolder assets;
    const std::string original = assets.read(kScene);
    const LevelEndGenerator generator(assets.root);

    const tools::LevelEndResult first = generator.regenerate(kScene, "levelEnd");
    EXPECT_EQ(first.objectPath, "Level End");
    // Three each of Block A, Block B and Block D, one Big Block and the prize: 3 + 3 + 3 + 1 + 1 =
    // 11. The kept Floor and Highscore are not counted.
    EXPECT_EQ(first.placed, 11);
    EXPECT_TRUE(generator.write(kScene, first.text));
    const tools::LevelEndResult second = generator.regenerate(kScene, "Level End");
    EXPECT_EQ(second.text, first.text);
    // The file already holds this text, so write reports false; the first write changed the file
    // and reported true.
    EXPECT_FALSE(generator.write(kScene, second.text));
    EXPECT_EQ(assets.read(kScene), first.text);

    EXPECT_EQ(aroundChildren(first.text), aroundChildren(original));  // comments included
    EXPECT_NE(first.text.find("// The floor under the rows.\n"), std::string::npos);
    EXPECT_EQ(first.text.find("a stale row"), std::string::npos);  // went with its entry
}

TEST(LevelEndGenerator, TheRegeneratedLevelLoadsWithEachRowsHealth) {
    FixtureFolder assets;
    const LevelEndGenerator generator(assets.root);
    generator.write(kScene, generator.regenerate(kScene, "").text);

    // Rows of health 2, 3, 5 + 5 (big) and 8, 4 apart; the prize 10 behind the last.
    const std::vector<Child> expected = {
        {"Floor", 0, 0, -1, ""},        {"Highscore", 2, 7, -1, ""},  {"Block A", -2.5f, 0, 2, "2"},
        {"Block A", 0, 0, 2, "2"},      {"Block A", 2.5f, 0, 2, "2"}, {"Block B", -2.5f, 4, 3, "3"},
        {"Block B", 0, 4, 3, "3"},      {"Block B", 2.5f, 4, 3, "3"}, {"Big Block", 0, 8, 10, "10"},
        {"Block D", -2.5f, 12, 8, "8"}, {"Block D", 0, 12, 8, "8"},   {"Block D", 2.5f, 12, 8, "8"},
        {"Prize", 0, 26, -1, ""},
    };
    // Order counts in this comparison: the kept children come first, then the rows by rising Z,
    // each by rising X, and the prize last.
    EXPECT_EQ(loadLevelEnd(assets.root), expected);
}

TEST(LevelEndGenerator, RefusalsNameWhatIsWrongAndLeaveTheFileAsItWas) {
    struct Case {
        const char* object;
        const char* from;  // an edit of the fixture scene first, or null
        const char* to;
        const char* message;
    };
    // Each message is searched for as a part of the error text. The second "End" case adds a
    // children array whose one entry is a template, and it must be refused with the same message
    // as the unedited scene.
    const Case cases[] = {
        {"Nowhere", nullptr, nullptr, "holds no an object with the id or name 'Nowhere'"},
        {"Road", nullptr, nullptr, "object 'Road' has no EndGameManager"},
        {"single", nullptr, nullptr, "'single' is an instance of templates/obstacles/BlockA.json"},
        {"levelEnd", R"(,
              { "template": "templates/obstacles/BlockD.json" })",
         "", "Obstacle templates hold 3 entries"},
        {"End", nullptr, nullptr, "the level end needs a first child of its own"},
        {"End", R"("obstacleLength": 1
              }
            }
          ])",
         R"("obstacleLength": 1 } } ],
          "children": [
            // Generated by holster_levelend from the EndGameManager settings.
            { "template": "templates/obstacles/BlockA.json" }
          ])",
         "the level end needs a first child of its own"},
        {"levelEnd", R"({ "template": "templates/Prize.json" })", R"({ "ref": "levelEnd/Floor" })",
         "'Floor' is not a template file"},
        {"levelEnd", R"("obstacleLength": 4)", R"("obstacleLength": "four")",
         "expected a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new copy for each case keeps one case's edit out of the next.
        FixtureFolder assets;
        const std::string object = c.object;
        const std::string file =
            object == "single" || object == "End" ? "scenes/Bare.json" : kScene;
        if (c.from != nullptr) {
            assets.replace(file, c.from, c.to);
        }
        // Read after the edit, so the last check compares with what the generator was given.
        const std::string before = assets.read(file);
        const LevelEndGenerator generator(assets.root);
        try {
            generator.regenerate(file, c.object);
            ADD_FAILURE() << "not refused";
        } catch (const LevelEndError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(assets.read(file), before);
    }
}

TEST(LevelEndGenerator, FilesAreTakenOnlyFromInsideTheAssetsFolder) {
    FixtureFolder assets;
    const LevelEndGenerator generator(assets.root);
    // The ".." cancels the first "scenes", so the absolute path comes back as
    // scenes/LevelEnd.json, relative to the folder.
    EXPECT_EQ(generator.assetPath(assets.root / "scenes" / ".." / kScene), kScene);
    EXPECT_EQ(generator.assetPath(kScene), kScene);
    EXPECT_THROW((void)generator.assetPath(HOLSTER_SOURCE_DIR "/CMakeLists.txt"), LevelEndError);
    EXPECT_THROW((void)generator.regenerate("../outside.json", ""), LevelEndError);
}
