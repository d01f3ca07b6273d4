// The scripted session of "Level 1" (assets/scripts/level1.script): from the start
// panel through chosen gates to the level-completed panel, and the same run again
// from the same fresh store, compared frame for frame.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptSession.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/ui/LevelCompletedPanel.h"
#include "game/ui/PanelManager.h"

namespace {

constexpr const char* kScript = HOLSTER_SOURCE_DIR "/assets/scripts/level1.script";

// Folds the world pose of every active object into one number per frame, so two
// runs that drift apart anywhere in the scene differ from that frame on.
class FrameTrace : public engine::Component {
    ENGINE_COMPONENT(FrameTrace)

  public:
    std::vector<std::size_t> frames;  // one digest per frame

  protected:
    void onAfterFrame() override {
        std::size_t digest = 0;
        for (engine::Transform* root : world().rootTransforms()) {
            fold(*root, digest);
        }
        frames.push_back(digest);
    }

  private:
    static void mix(std::size_t& digest, float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        digest = digest * 1099511628211u ^ bits;
    }
    static void fold(engine::Transform& t, std::size_t& digest) {
        if (!t.object().activeInHierarchy()) {
            return;
        }
        const engine::Vec3 p = t.position();
        const engine::Vec3 s = t.lossyScale();
        for (float v : {p.x, p.y, p.z, s.x, s.y, s.z}) {
            mix(digest, v);
        }
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            fold(t.child(i), digest);
        }
    }
};

// What one session left behind.
struct Session {
    std::optional<std::string> problem;
    std::string queries;                       // the printed query lines, with their frames
    std::vector<std::string> log;              // every log line, in order
    std::map<std::string, std::string> store;  // the keys the run writes
    std::vector<std::size_t> frames;           // FrameTrace's digests
    bool levelCompletedShown = false;
};

// Plays the script on a fresh in-memory store (the same start for every call).
Session play() {
    Session s;
    engine::HeadlessGame game({HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed},
                              app::registerGameTypes);
    engine::World& world = game.world();
    world.log().setStderr(false);
    world.log().setCapture(true);
    engine::SceneObject& tracer = world.createObject("Frame Trace");
    tracer.setSurvivesSceneLoad(true);
    FrameTrace& trace = tracer.addComponent<FrameTrace>();

    std::ostringstream out;
    engine::ScriptSession session(world, out, game.firstScene());
    if (auto problem = session.runFile(kScript)) {
        s.problem = problem->message();
    }
    s.queries = out.str();
    for (const engine::LogEntry& e : world.log().entries()) {
        s.log.push_back(e.message + " (" + e.context + ")");
    }
    const engine::SettingsStore& store = world.store();
    for (std::string_view key : {game::Data::TotalCurrency, game::Data::HighscoreZPos}) {
        s.store[std::string(key)] = std::to_string(store.getFloat(key, -1.0f));
    }
    for (std::string_view key : {game::Data::Level, game::Data::TutorialPlayed}) {
        s.store[std::string(key)] = std::to_string(store.getInt(key, -1));
    }
    s.frames = trace.frames;
    s.levelCompletedShown = game::PanelManager::IsPanelActive<game::LevelCompletedPanel>();
    return s;
}

bool logged(const Session& s, const std::string& text) {
    for (const std::string& line : s.log) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(LevelOneSession, PlaysFromTheStartPanelToTheLevelCompletedPanel) {
    const Session s = play();
    ASSERT_FALSE(s.problem) << *s.problem;
    EXPECT_TRUE(s.levelCompletedShown);
    // The script checks the exact figures; here only what a fresh store makes of them.
    EXPECT_GT(std::stof(s.store.at("TotalCurrency")), 0.0f);
    EXPECT_GT(std::stof(s.store.at("HighscoreZPos")), 0.0f);
    EXPECT_EQ(s.store.at("TutorialPlayed"), "1");
    for (const char* line :
         {"Knockback done.", "gate layer is active so gate could not be collected"}) {
        EXPECT_TRUE(logged(s, line)) << line;
    }
    // Every gate kind on the track has a taker: the fire-rate gate is the shooter's.
    EXPECT_FALSE(logged(s, "No buff type found"));
    // Every throw found its pool and every clip event its operation.
    EXPECT_FALSE(logged(s, "names no operation"));
    EXPECT_FALSE(logged(s, "threw"));
}

TEST(LevelOneSession, TwoRunsFromTheSameStoreMatchFrameForFrame) {
    const Session first = play();
    const Session second = play();
    ASSERT_FALSE(first.problem) << *first.problem;
    EXPECT_EQ(first.queries, second.queries);
    EXPECT_EQ(first.log, second.log);
    EXPECT_EQ(first.store, second.store);
    ASSERT_EQ(first.frames.size(), second.frames.size());
    for (std::size_t i = 0; i < first.frames.size(); ++i) {
        ASSERT_EQ(first.frames[i], second.frames[i]) << "the runs part at frame " << i;
    }
}
