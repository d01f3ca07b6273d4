#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "engine/analytics/Heron.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptParser.h"
#include "engine/script/ScriptSession.h"

namespace {

// The shipped assets folder, loaded with every type the game registers, with the
// analytics service up as the app has it (its events go nowhere).
struct Shipped {
    engine::HeadlessGame game{{HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed},
                              app::registerGameTypes};
    engine::World& world = game.world();

    Shipped() {
        world.log().setStderr(false);
        world.log().setCapture(true);
        engine::Heron::of(world).initialize("/dev/null",
                                            HOLSTER_SOURCE_DIR "/assets/remote_values.json");
    }
};

// The texts of the script's `expect log TEXT VALUE` lines that expect at least one
// line: the errors the session means to cause.
std::vector<std::string> expectedLogTexts(const std::string& path) {
    std::ifstream in(path);
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::Script script;
    engine::ScriptParser::parse(source, path, script);
    std::vector<std::string> texts;
    for (const engine::ScriptCommand& c : script.commands) {
        const nlohmann::json& v = c.expected;
        const bool some = (v.is_number() && v.get<double>() > 0) || (v.is_array() && !v.empty());
        if (c.verb == engine::ScriptVerb::Expect && c.query == engine::QueryKind::Log && some &&
            !c.words.empty()) {
            texts.push_back(c.words.front());
        }
    }
    return texts;
}

// Every error line of the log that contains none of `expected`, one a line.
std::string unexpectedErrors(const engine::Log& log, const std::vector<std::string>& expected) {
    std::string out;
    for (const engine::LogEntry& e : log.entries()) {
        if (e.level != engine::LogLevel::Error) {
            continue;
        }
        bool meant = false;
        for (const std::string& text : expected) {
            meant = meant || e.message.find(text) != std::string::npos;
        }
        if (!meant) {
            out += e.message + (e.context.empty() ? "" : " (" + e.context + ")") + "\n";
        }
    }
    return out;
}

}  // namespace

TEST(ShippedScenes, EveryBuildSceneLoads) {
    Shipped s;
    ASSERT_GT(s.world.scenes().sceneCount(), 0);
    for (const std::string& name : s.world.scenes().buildList()) {
        EXPECT_TRUE(s.world.loadSceneNow(name)) << name;
    }
    EXPECT_EQ(unexpectedErrors(s.world.log(), {}), "");
}

TEST(ShippedScripts, EveryScriptRunsToItsEnd) {
    int scripts = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(HOLSTER_SOURCE_DIR "/assets/scripts")) {
        SCOPED_TRACE(entry.path().string());
        Shipped s;
        std::ostringstream out;
        engine::ScriptSession session(s.world, out, s.game.firstScene());
        auto problem = session.runFile(entry.path().string());
        EXPECT_FALSE(problem) << problem->message();
        EXPECT_NE(out.str(), "");
        // A session that means to cause an error says so with `expect log`.
        EXPECT_EQ(unexpectedErrors(s.world.log(), expectedLogTexts(entry.path().string())), "");
        ++scripts;
    }
    EXPECT_GT(scripts, 0);
}
