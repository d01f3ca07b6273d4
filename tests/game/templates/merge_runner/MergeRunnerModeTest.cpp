// The merge runner mode as it ships, on its own build list: its sessions run to
// their end (the bench kept from one launch to the next on one store file), its
// panels fit, and the bench, the stands, the buy cards and the run keep to their
// rules, also with an older or damaged store.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/LayoutCheck.h"
#include "engine/physics/BoxCollider.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptSession.h"
#include "game/modes/GameModes.h"

namespace {

const game::GameMode& mergeRunner() {
    const game::GameMode* mode = game::GameModes::find("merge_runner");
    EXPECT_NE(mode, nullptr);
    return *mode;
}

const std::string kScripts = HOLSTER_SOURCE_DIR "/assets/modes/merge_runner/scripts/";

// The slot contents as the store writes them: (type + 1, version + 1) in Base64.
const std::string kEmpty = "AAAAAAAAAAAA";
const std::string kSword1 = "AAAAgD8AAIA/";
const std::string kSword6 = "AAAAgD8AAMBA";
const std::string kShield1 = "AAAAAEAAAIA/";
const std::string kShield3 = "AAAAAEAAAEBA";

// Headless points of the bench's slots and the sword stand.
const std::string kSlot01 = "250 740";
const std::string kSlot02 = "540 740";
const std::string kSlot03 = "830 740";
const std::string kSlot04 = "280 960";
const std::string kSwordStand = "320 1350";

// The shipped assets in the merge runner, on the store file `settings` ("" keeps
// it in memory).
struct ModeGame {
    engine::HeadlessGame game;
    engine::World& world = game.world();

    explicit ModeGame(const std::string& settings = "")
        : game({HOLSTER_SOURCE_DIR "/assets", settings, engine::Random::kDefaultSeed, false,
                mergeRunner().buildList},
               mergeRunner().registerTypes) {
        world.log().setStderr(false);
        world.log().setCapture(true);
    }

    // Runs `script`; the problem's message, or "" when it reached its end.
    std::string run(const std::string& script) {
        std::ostringstream out;
        engine::ScriptSession session(world, out, game.firstScene());
        std::optional<engine::ScriptProblem> problem = session.run(script, "inline");
        return problem ? problem->message() : "";
    }

    // Runs the shipped script `name`; the problem's message, or "".
    std::string runFile(const std::string& name) {
        std::ostringstream out;
        engine::ScriptSession session(world, out, game.firstScene());
        std::optional<engine::ScriptProblem> problem = session.runFile(kScripts + name);
        return problem ? problem->message() : "";
    }
};

// The `store KEY TYPE VALUE` lines of the shipped script `name`, each turned into
// `expect key KEY TYPE VALUE`.
std::string storeLinesAsExpects(const std::string& name) {
    std::ifstream in(kScripts + name);
    std::string expects;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("store ", 0) == 0) {
            expects += "expect key " + line.substr(6) + "\n";
        }
    }
    EXPECT_FALSE(expects.empty()) << name << " stores nothing";
    return expects;
}

// A string of the store as a script writes and expects it: in quotes.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Opens Level 1, stores `contents` (slot name, content) and `more` before the
// slots' first frame, and goes on to the merge screen.
std::string benchWith(const std::vector<std::pair<std::string, std::string>>& contents,
                      const std::string& more = "") {
    std::string script = "load \"Level 1\"\n";
    for (const auto& [slot, content] : contents) {
        script += "store \"" + slot + "\" string " + quoted(content) + "\n";
    }
    return script + more + "frames 15\ntap \"Canvas/Start Panel/Start Area\"\nframes 3\n";
}

// A drag of the finger from `from` to `to` and the landing after it.
std::string drag(const std::string& from, const std::string& to) {
    return "down " + from + "\nframes 2\nmove 540 1100\nframes 2\nmove " + to + "\nframes 3\nup " +
           to + "\nframes 12\n";
}

// Runs `count` frames of `world`.
void runFrames(engine::World& world, int count) {
    for (int i = 0; i < count; ++i) {
        world.runFrame();
    }
}

}  // namespace

TEST(MergeRunnerMode, ItsStandaloneSessionsRunToTheirEnd) {
    for (const char* name : {"merge_and_equip.script", "relaunch.script", "level1.script"}) {
        SCOPED_TRACE(name);
        ModeGame g;
        EXPECT_EQ(g.runFile(name), "");
    }
}

TEST(MergeRunnerMode, TheBenchAndTheEquippedSwordComeBackOnTheNextLaunch) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("holster-merge-runner-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(file);
    EXPECT_EQ(ModeGame(file.string()).runFile("merge_and_equip.script"), "");
    // relaunch.script writes the state it starts from, so that it also plays on its
    // own; the first session must have left every one of those values already, or
    // the relaunch would prove nothing.
    EXPECT_EQ(ModeGame(file.string()).run(storeLinesAsExpects("relaunch.script")), "");
    EXPECT_EQ(ModeGame(file.string()).runFile("relaunch.script"), "");
    std::filesystem::remove(file);
}

TEST(MergeRunnerMode, ItsPanelsListNoLayoutProblem) {
    ModeGame g;
    std::ostringstream out;
    EXPECT_EQ(app::checkLayout(g.world, out), 0) << out.str();
}

TEST(MergeRunnerMode, ADamagedOrOlderSlotIsSkippedByNameAndTheOthersLoad) {
    // A third type, a seventh version, a fractional type, a text that is no 2-vector.
    for (const char* damaged : {"AAAAQEAAAIA/", "AAAAgD8AAOBA", "AAAAwD8AAABA", "not-base64"}) {
        SCOPED_TRACE(damaged);
        ModeGame g;
        EXPECT_EQ(g.run(benchWith({{"01 Slot", damaged}, {"02 Slot", kShield3}}) +
                        "expect field \"02 Slot/Shield\" RunnerMergeGateController "
                        "availableVersion 2\n"
                        "expect active \"02 Slot/Shield/Version 3\" true\n"
                        "expect active \"02 Slot/Shield/Version 1\" false\n"
                        "expect field \"02 Slot/Shield/Label/Text\" TextMesh text \"3\"\n"
                        "expect key \"02 Slot\" string " +
                        quoted(kShield3) + "\n"),
                  "");
        EXPECT_TRUE(g.world.log().contains("01 Slot"));
        EXPECT_EQ(g.world.find("01 Slot")->transform().childCount(), 0u);
    }
}

TEST(MergeRunnerMode, TwoSlotsOfOneNameNeverMakeOneStoredObjectTwice) {
    ModeGame g;
    ASSERT_EQ(g.run("load \"Level 1\"\nstore \"01 Slot\" string " + quoted(kSword1) + "\n"), "");
    engine::SceneObject* first = g.world.find("01 Slot");
    ASSERT_NE(first, nullptr);
    engine::SceneObject& twin = g.world.instantiate(*first, first->transform().parent());
    twin.transform().setLocalPosition({1.75f, 0.0f, -10.0f});
    runFrames(g.world, 15);
    EXPECT_EQ(first->transform().childCount(), 1u);
    EXPECT_EQ(twin.transform().childCount(), 0u);
    EXPECT_TRUE(g.world.log().contains("another slot is named 01 Slot"));
}

TEST(MergeRunnerMode, OnlyEqualTypeAndVersionBelowSixMerge) {
    ModeGame g;
    // Six on six flies back; a shield on a sword of its version flies back.
    EXPECT_EQ(
        g.run(benchWith({{"01 Slot", kSword6},
                         {"02 Slot", kSword6},
                         {"03 Slot", kShield1},
                         {"04 Slot", kSword1}}) +
              drag(kSlot01, kSlot02) + drag(kSlot03, kSlot04) + "expect key \"01 Slot\" string " +
              quoted(kSword6) + "\nexpect key \"02 Slot\" string " + quoted(kSword6) +
              "\nexpect key \"03 Slot\" string " + quoted(kShield1) +
              "\nexpect key \"04 Slot\" string " + quoted(kSword1) +
              "\nexpect field \"02 Slot/Sword\" RunnerMergeGateController availableVersion 5\n"
              "expect transform \"01 Slot/Sword\" {\"scale\": [1, 1, 1]}\n"
              "expect active \"04 Slot/Sword\" true\nexpect active \"03 Slot/Shield\" true\n"),
        "");
}

TEST(MergeRunnerMode, AStandEquipsOnlyABetterObjectAndMovesTheLight) {
    struct Case {
        const char* stored;  // the sword on slot 01: version three or four
        int level;           // the stored sword level after the drop
        bool lit;            // slot 01's light after the drop
    };
    for (const Case& c : {Case{"AAAAgD8AAEBA", 3, false}, Case{"AAAAgD8AAIBA", 4, true}}) {
        SCOPED_TRACE(c.stored);
        ModeGame g;
        // The sword level stands at 3, equipped on slot 02 (a version-three sword).
        const std::string on = c.lit ? "true" : "false";
        const std::string off = c.lit ? "false" : "true";
        EXPECT_EQ(g.run(benchWith({{"01 Slot", c.stored}, {"02 Slot", "AAAAgD8AAEBA"}},
                                  "store IngameObjectSaved int 1\nstore IngameWeapon int 3\n"
                                  "store \"02 Slot0\" int 1\n") +
                        "expect active \"Merge Bench/Grid/Light 02\" true\n" +
                        drag(kSlot01, kSwordStand) + "expect key IngameWeapon int " +
                        std::to_string(c.level) + "\nexpect active \"Merge Bench/Grid/Light 01\" " +
                        on + "\nexpect active \"Merge Bench/Grid/Light 02\" " + off +
                        "\nexpect key \"02 Slot0\" int " + (c.lit ? "0" : "1") +
                        "\nexpect active \"01 Slot/Sword\" true\n"),
                  "");
    }
}

TEST(MergeRunnerMode, MergingOntoTheEquippedSlotRaisesTheEquippedLevel) {
    ModeGame g;
    EXPECT_EQ(g.run(benchWith({{"01 Slot", kSword1}, {"02 Slot", kSword1}},
                              "store IngameObjectSaved int 1\nstore IngameWeapon int 1\n"
                              "store \"02 Slot0\" int 1\n") +
                    drag(kSlot01, kSlot02) +
                    "expect key IngameWeapon int 2\nexpect active \"Merge Bench/Grid/Light 02\" "
                    "true\nexpect key \"01 Slot\" string " +
                    quoted(kEmpty) + "\n"),
              "");
}

TEST(MergeRunnerMode, TheBuyCardWaitsForAFreeSlotAndAMergeFreesOne) {
    std::vector<std::pair<std::string, std::string>> full;
    for (int n = 1; n <= 9; ++n) {
        full.emplace_back(std::string("0").append(std::to_string(n)).append(" Slot"), kSword1);
    }
    ModeGame g;
    const std::string card = "\"Canvas/Gameplay Panel/Merge Controls/Buy Sword\"";
    EXPECT_EQ(g.run(benchWith(full, "store TotalCurrency float 1000\n") + "expect field " + card +
                    " Button interactable false\ntap " + card +
                    "\nframes 2\nexpect key TotalCurrency float 1000\n" + drag(kSlot01, kSlot02) +
                    "expect field " + card + " Button interactable true\ntap " + card +
                    "\nframes 12\nexpect key TotalCurrency float 990\nexpect key \"01 Slot\" "
                    "string " +
                    quoted(kSword1) + "\n"),
              "");
}

TEST(MergeRunnerMode, TheRunnerWaitsForRunAndADragSteersItWithinTheLimits) {
    ModeGame g;
    EXPECT_EQ(g.run("load \"Level 1\"\nframes 3\ntap \"Canvas/Start Panel/Start Area\"\nframes 3\n"
                    "down 540 1500\nframes 1\nmove 740 1500\nframes 5\nup 740 1500\nframes 1\n"
                    "expect transform Player {\"position\": [0, 0, 0]}\n"
                    "tap \"Canvas/Gameplay Panel/Merge Controls/Run Button\"\nframes 1\n"
                    "down 540 900\nframes 1\nmove 590 900\nframes 1\n"
                    "expect transform Player {\"position\": [0.5, 0, 0.4]}\n"
                    "move 1080 900\nframes 1\nup 1080 900\nframes 1\n"
                    "expect transform Player {\"position\": [2.4, 0, 0.6667]}\n"),
              "");
}

TEST(MergeRunnerMode, AnObstacleStopsTheRunAtOnceAndEndsTheGame) {
    ModeGame g;
    // Straight ahead the fourth barrier (z 76) stands in the runner's lane.
    ASSERT_EQ(g.run("load \"Level 1\"\nframes 3\ntap \"Canvas/Start Panel/Start Area\"\nframes 3\n"
                    "tap \"Canvas/Gameplay Panel/Merge Controls/Run Button\"\nseconds 9.2\n"
                    "expect param Player Run true\nseconds 0.5\nexpect param Player Run false\n"
                    "seconds 1\nexpect active \"Canvas/Game Over Panel\" true\n"),
              "");
    engine::SceneObject* player = g.world.find("Player");
    const float stopped = player->transform().position().z;
    EXPECT_NEAR(stopped, 75.45f, 0.2f);
    runFrames(g.world, 30);
    EXPECT_EQ(player->transform().position().z, stopped);
    EXPECT_FALSE(g.world.find("Barrier 4")->getComponent<engine::BoxCollider>()->enabled());
}
