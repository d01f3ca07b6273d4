/*
 * Drives the analytics service through its whole life: initialize with an events file and a remote
 * values file, send events, read values, shut down. Events are checked by reading the written file
 * back, and refusals by searching the world's captured log. Heron::of gives the service belonging
 * to a world, so cases that share a world also share its state, and their tables rely on that
 * order. The last test needs no world: it changes environment variables and puts them back.
 */
#include "engine/analytics/Heron.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Gives each test its own temporary folder and world, so files and log lines do not leak between
// tests.
class HeronTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string dir = (fs::temp_directory_path() / "holster-heron-XXXXXX").string();
        // mkdtemp writes the final name over the X's in the buffer it is given, so `dir` must be a
        // writable string, and it is copied to dir_ after the call.
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        dir_ = dir;
        world.log().setStderr(false);
        world.log().setCapture(true);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Heron reads it.
        std::ofstream(dir_ / name) << text;
    }
    std::vector<std::string> lines(const std::string& name) const {
        // A file that does not exist gives no lines, the same as an empty one.
        std::ifstream in(dir_ / name);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        return out;
    }
    bool loggedError(const std::string& text) {
        for (const LogEntry& e : world.log().entries()) {
            if (e.level == LogLevel::Error && e.message.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    fs::path dir_;
    World world;
};

TEST_F(HeronTest, EventsLandInTheFileAsJsonLines) {
    Heron& heron = Heron::of(world);
    // The folder `player` is not there yet, so initialize has to make it. The remote file is
    // missing too, which does not stop it from succeeding.
    ASSERT_TRUE(heron.initialize(path("player/analytics.jsonl"), path("remote.json")));
    heron.levelStarted(3);
    heron.levelCompleted(3);
    heron.levelFailed(4);
    heron.send("upgrade_bought", {{"kind", "speed"}, {"price", 150}});
    heron.send("studio_page_opened");

    const nlohmann::json expected[] = {
        {{"event", "level_started"}, {"fields", {{"level", 3}}}},
        {{"event", "level_completed"}, {"fields", {{"level", 3}}}},
        {{"event", "level_failed"}, {"fields", {{"level", 4}}}},
        {{"event", "upgrade_bought"}, {"fields", {{"kind", "speed"}, {"price", 150}}}},
        {{"event", "studio_page_opened"}, {"fields", nlohmann::json::object()}},
    };
    std::vector<std::string> got = lines("player/analytics.jsonl");
    // Fatal, because the loop below uses the index of a line in `expected`.
    ASSERT_EQ(got.size(), std::size(expected));
    for (std::size_t i = 0; i < got.size(); ++i) {
        nlohmann::json line = nlohmann::json::parse(got[i]);
        EXPECT_TRUE(line["time"].is_number_integer()) << got[i];
        // The time differs from run to run, so its type is checked and it is taken out; the rest
        // is compared whole, and an extra key would fail.
        line.erase("time");
        EXPECT_EQ(line, expected[i]);
    }
}

TEST_F(HeronTest, SendingWhileNotInitialisedIsReportedAndWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(Heron&)> setUp;
    };
    // A plain file in the place of a folder makes blocker/events.jsonl impossible to open.
    write("blocker", "a file where a folder should be");
    // The order matters: the cases share one Heron, so the one that was never initialised has to
    // come first, and the blocked file last for the check after the loop.
    const Case cases[] = {
        {"never initialised", [](Heron&) {}},
        {"shut down",
         [this](Heron& h) {
             h.initialize(path("events.jsonl"), "");
             h.shutdown();
         }},
        {"events file cannot be opened",
         [this](Heron& h) { h.initialize(path("blocker/events.jsonl"), ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the lines of the case before, which hold the same error text and would let this
        // case pass without logging.
        world.log().clearCapture();
        Heron& heron = Heron::of(world);
        c.setUp(heron);
        heron.levelStarted(1);
        EXPECT_FALSE(heron.isInitialized());
        EXPECT_TRUE(loggedError("Heron: event 'level_started' was sent before"));
        EXPECT_TRUE(lines("events.jsonl").empty());
    }
    // The log still holds the last case, since it is cleared at the start of a case and not at its
    // end.
    EXPECT_TRUE(loggedError("blocker/events.jsonl"));
}

TEST_F(HeronTest, RemoteValuesFallBackToDefaults) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // none: no file at all
        int waitTime;
        bool showEconomy;
        const char* error;  // expected error text, or null for none
    };
    // Values of the wrong type are not converted: the string "45" and the number 1 for a bool both
    // give the default. 99999999999 is a whole number but above 2147483647, the largest 32-bit
    // int.
    const Case cases[] = {
        {"missing file", std::nullopt, 30, true, nullptr},
        {"values", R"({"interstitial_wait_time": 45, "show_economy_button": false})", 45, false,
         nullptr},
        {"broken file", R"({"interstitial_wait_time": 45,)", 30, true, "is not valid JSON"},
        {"not an object", "[45, false]", 30, true, "is not a JSON object"},
        {"wrong types", R"({"interstitial_wait_time": "45", "show_economy_button": 1})", 30, true,
         "'interstitial_wait_time' in"},
        {"too large", R"({"interstitial_wait_time": 99999999999})", 30, true, "a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.log().clearCapture();
        // Removes the file of the case before; when there is none, fs::remove just returns false.
        fs::remove(dir_ / "remote.json");
        if (c.file) {
            write("remote.json", *c.file);
        }
        Heron& heron = Heron::of(world);
        // Initialises the same Heron again for each case. After the "values" case has read 45 and
        // false, the broken file must bring back 30 and true, so old values may not linger.
        heron.initialize(path("events.jsonl"), path("remote.json"));
        EXPECT_EQ(heron.remoteInt("interstitial_wait_time", 30), c.waitTime);
        EXPECT_EQ(heron.remoteBool("show_economy_button", true), c.showEconomy);
        EXPECT_EQ(heron.remoteInt("interstitial_start_level", 3), 3);
        if (c.error != nullptr) {
            EXPECT_TRUE(loggedError(c.error));
            EXPECT_TRUE(loggedError(path("remote.json")));
        } else {
            EXPECT_FALSE(loggedError(""));
        }
    }
}

TEST(HeronPathTest, DefaultEventsPathFollowsTheDataDirectory) {
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        std::string expected;
    };
    // Copied into strings, because the pointers from getenv may no longer hold after setenv
    // changes the variable.
    const std::string xdgBefore = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    const std::string homeBefore = getenv("HOME") ? getenv("HOME") : "";
    // A relative XDG_DATA_HOME is passed over in favour of HOME, as if it were unset.
    const Case cases[] = {
        {"/data", "/home/p", "/data/holster/analytics.jsonl"},
        {nullptr, "/home/p", "/home/p/.local/share/holster/analytics.jsonl"},
        {"relative/data", "/home/p", "/home/p/.local/share/holster/analytics.jsonl"},
        {nullptr, nullptr, ""},
    };
    // Null stands for unset, which setenv cannot express.
    auto set = [](const char* name, const char* value) {
        value ? setenv(name, value, 1) : unsetenv(name);
    };
    // The environment belongs to the whole process, so later tests would see these values.
    // EXPECT_EQ lets the loop run on after a failure and reach the lines that restore them.
    for (const Case& c : cases) {
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(Heron::defaultEventsPath(), c.expected) << (c.xdg ? c.xdg : "(no XDG)");
    }
    set("XDG_DATA_HOME", xdgBefore.empty() ? nullptr : xdgBefore.c_str());
    set("HOME", homeBefore.empty() ? nullptr : homeBefore.c_str());
}

}  // namespace
