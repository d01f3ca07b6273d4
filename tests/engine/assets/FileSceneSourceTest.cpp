/*
 * Loads scenes and build lists from files through FileSceneSource. The tests check what a scene
 * switch removes and what it spares, which build lists are refused, and how the place of a build
 * list decides where its scenes are found. A Loading supplies the world, the loader and a captured
 * log. The source has to be given to the world's scenes before a scene is loaded by name, and
 * refused loads are checked for leaving the earlier state in place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileSceneSource.h"
#include "tests/engine/assets/TestTypes.h"

using engine::FileSceneSource;
using engine::Ref;
using engine::SceneObject;
using test::Label;
using test::Loading;
using test::Runner;

TEST(SceneFiles, ScenesLoadThroughTheWorldAndReplaceTheOpenOne) {
    Loading l;
    l.world.scenes().setSource(std::make_shared<FileSceneSource>(l.loader));
    // Keeper and Leftover differ only in this flag, so it alone accounts for one staying and the
    // other going.
    l.world.createObject("Keeper").setSurvivesSceneLoad(true);
    l.world.createObject("Leftover");

    ASSERT_TRUE(l.world.loadSceneNow("Demo")) << l.errors().back();
    EXPECT_EQ(l.world.scenes().activeSceneName(), "Demo");
    EXPECT_EQ(l.world.find("Leftover"), nullptr);
    ASSERT_NE(l.world.find("Keeper"), nullptr);
    SceneObject* hand = l.world.find("Hand");
    ASSERT_NE(hand, nullptr);
    // The loader builds objects as templates; here the scene switch must have made them live.
    EXPECT_FALSE(hand->isTemplate());
    EXPECT_TRUE(hand->getComponent<Runner>()->isActiveAndEnabled());
    SceneObject* right = l.world.find("Right");
    ASSERT_NE(right, nullptr);
    auto* rightLabel = right->transform().find("Label")->object().getComponent<Label>();
    EXPECT_FALSE(rightLabel->isActiveAndEnabled());    // disabled by an override
    EXPECT_EQ(l.world.find("Hidden Popup"), nullptr);  // deactivated by an override
    // Held by Ref because the next scene load destroys Hand: the Ref then tests false, where the
    // raw pointer would dangle.
    Ref<SceneObject> demoHand(hand);
    Ref<SceneObject> popup(l.loader->loadTemplate(l.world, "templates/Popup.json"));

    l.world.scenes().loadScene("Other");
    // loadScene is a request, unlike loadSceneNow, so the new scene is looked for after a frame
    // has run.
    l.world.runFrame();
    EXPECT_EQ(l.world.scenes().activeSceneName(), "Other");
    EXPECT_FALSE(demoHand);
    EXPECT_NE(l.world.find("Menu"), nullptr);
    EXPECT_NE(l.world.find("Keeper"), nullptr);
    ASSERT_TRUE(popup);  // templates outlive scene loads
    // The same pointer comes back, so the scene switch did not make the loader build the template
    // a second time.
    EXPECT_EQ(l.loader->loadTemplate(l.world, "templates/Popup.json"), popup.get());

    EXPECT_FALSE(l.world.loadSceneNow("Nowhere"));  // refused: the open scene keeps running
    EXPECT_NE(l.world.find("Menu"), nullptr);
}

TEST(SceneFiles, TheBuildListNamesScenesThatHaveFiles) {
    Loading l;
    EXPECT_TRUE(FileSceneSource(l.loader).loadBuildList(l.world));
    EXPECT_EQ(l.world.scenes().buildList(), (std::vector<std::string>{"Demo", "Other"}));

    // This root has a build.json that names a scene without a file.
    Loading broken(HOLSTER_SOURCE_DIR "/tests/fixtures/broken");
    EXPECT_FALSE(FileSceneSource(broken.loader).loadBuildList(broken.world));
    ASSERT_EQ(broken.errors().size(), 1u);
    EXPECT_NE(
        broken.errors()[0].find("build.json: scene 'Missing' has no file scenes/Missing.json"),
        std::string::npos);
    // One missing scene refuses the whole list; the names that do have files are not kept.
    EXPECT_TRUE(broken.world.scenes().buildList().empty());
}

TEST(SceneFiles, AGameModeReadsItsOwnBuildList) {
    Loading l;
    EXPECT_TRUE(FileSceneSource(l.loader, "modes/clicker/build.json").loadBuildList(l.world));
    EXPECT_EQ(l.world.scenes().buildList(), (std::vector<std::string>{"Other"}));

    // After a failed read the list from the earlier successful one, {"Other"}, must still stand.
    EXPECT_FALSE(FileSceneSource(l.loader, "modes/none/build.json").loadBuildList(l.world));
    ASSERT_EQ(l.errors().size(), 1u);
    EXPECT_NE(l.errors()[0].find("modes/none/build.json"), std::string::npos) << l.errors()[0];
    EXPECT_EQ(l.world.scenes().buildList(), (std::vector<std::string>{"Other"}));
}

TEST(SceneFiles, ABrokenBuildListIsRefusedInOneLineAndChangesNothing) {
    struct Case {
        const char* build;
        const char* mentions;
    };
    // Only scene A gets a file. So ["A", "A"] can fail only as a duplicate, and ["A", "B"] fails
    // on B alone. An unknown key beside "scenes" is refused as well.
    const Case cases[] = {
        {R"(["A"])", "a build list is {\"scenes\": [\"Name\", ...]}"},
        {R"({"scenes": "A"})", "a build list is"},
        {R"({"scenes": ["A"], "extra": 1})", "a build list is"},
        {R"({"scenes": ["A", 7]})", "scene names are non-empty strings, got 7"},
        {R"({"scenes": [""]})", "scene names are non-empty strings, got \"\""},
        {R"({"scenes": ["A", "A"]})", "scene 'A' is listed twice"},
        {R"({"scenes": ["A", "B"]})", "scene 'B' has no file scenes/B.json"},
        {"{ broken", "build.json: broken JSON"},
    };
    // The process id keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("holster-build-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "A.json") << R"({"objects": []})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the loader reads it. Truncating drops the text of the case before.
        std::ofstream(dir / "build.json", std::ios::trunc) << c.build;
        // A new Loading starts with an empty log, which lets the case count exactly one error.
        Loading l(dir.c_str());
        // A list already in place shows whether a refusal leaves it alone.
        l.world.scenes().setBuildList({"Kept"});
        EXPECT_FALSE(FileSceneSource(l.loader).loadBuildList(l.world));
        ASSERT_EQ(l.errors().size(), 1u);
        EXPECT_NE(l.errors()[0].find(c.mentions), std::string::npos) << l.errors()[0];
        EXPECT_EQ(l.world.scenes().buildList(), (std::vector<std::string>{"Kept"}));
    }
    std::filesystem::remove_all(dir);
}

TEST(SceneFiles, ScenesOfABuildListLiveNextToIt) {
    struct Case {
        const char* buildList;
        const char* scene;
        const char* file;
    };
    // The file name of the build list gives way to scenes/ and the scene's name:
    // modes/a/b/build.json with Menu gives modes/a/b/scenes/Menu.json. A list at the root gets no
    // folder in front, and spaces in a scene name are kept.
    for (const Case& c :
         {Case{"build.json", "Level 1", "scenes/Level 1.json"},
          Case{"modes/arcade_idle/build.json", "Level 1", "modes/arcade_idle/scenes/Level 1.json"},
          Case{"modes/a/b/build.json", "Menu", "modes/a/b/scenes/Menu.json"}}) {
        EXPECT_EQ(FileSceneSource::scenePath(c.buildList, c.scene), c.file) << c.buildList;
    }

    // The mode's "Other" is its own file, not the main build's scene of that name.
    Loading l;
    auto source = std::make_shared<FileSceneSource>(l.loader, "modes/clicker/build.json");
    // The object that reads the list is also the world's source, so the name "Other" is looked up
    // beside the clicker list.
    l.world.scenes().setSource(source);
    ASSERT_TRUE(source->loadBuildList(l.world));
    ASSERT_TRUE(l.world.loadSceneNow("Other")) << l.errors().back();
    EXPECT_NE(l.world.find("Clicker Menu"), nullptr);
    EXPECT_EQ(l.world.find("Menu"), nullptr);
}
