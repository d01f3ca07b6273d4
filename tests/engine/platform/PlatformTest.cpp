/*
 * Checks how Platform opens web and app addresses through a Launcher. An address is first checked
 * for its scheme, host and characters; one that passes goes to the launcher as an argument list,
 * and one that fails leaves a log line and starts nothing. The fixture swaps in a launcher that
 * records its calls, so no browser opens. Launch failures reach the log either at once or, when
 * collected later, during a frame.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SpawnLauncher.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Keeps what it was asked to start instead of starting it.
class RecordingLauncher final : public Launcher {
  public:
    explicit RecordingLauncher(std::vector<std::vector<std::string>>& calls) : calls_(calls) {}
    // Fills in the problem even on success; the return value alone decides whether it counts.
    bool launch(const std::vector<std::string>& argv, std::string& problem) override {
        calls_.push_back(argv);
        problem = "refused by the test";
        return starts;
    }
    // Hands the failures over and leaves the list empty, so each one is reported once.
    std::vector<std::string> collectFailures() override { return std::exchange(failures, {}); }

    bool starts = true;
    std::vector<std::string> failures;

  private:
    std::vector<std::vector<std::string>>& calls_;
};

class PlatformTest : public ::testing::Test {
  protected:
    PlatformTest() {
        world.log().setStderr(false);
        world.log().setCapture(true);
        auto owned = std::make_unique<RecordingLauncher>(calls);
        launcher = owned.get();
        // The platform owns the launcher from here on; the raw pointer is kept so that tests can
        // set its results.
        platform.setLauncher(std::move(owned));
        // Allowed in mixed case and opened below in lower case, so schemes must compare without
        // regard to case.
        platform.allowAppScheme("StudioApp");
    }

    World world;
    Platform& platform = Platform::of(world);
    std::vector<std::vector<std::string>> calls;
    RecordingLauncher* launcher = nullptr;
};

// The first address is full of shell syntax. It has to arrive unchanged as one argv entry, neither
// split nor expanded, and the upper-case scheme must keep its spelling too.
TEST_F(PlatformTest, OpensAllowedAddressesAsOneArgument) {
    for (const char* url : {"https://example.com/studio?a=1&b=$(touch%20x);rm${IFS}-rf&c=`id`|cat",
                            "HTTP://example.com", "studioapp://user?u=holster"}) {
        SCOPED_TRACE(url);
        calls.clear();
        EXPECT_TRUE(platform.openAddress(url));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", url}));
    }
}

TEST_F(PlatformTest, RefusesOtherAddressesWithoutLaunching) {
    struct Case {
        const char* url;
        // A piece of the expected log message, which ties each refusal to its own reason.
        const char* why;
    };
    for (Case c : {Case{"", "empty"}, Case{"file:///etc/passwd", "'file' is not allowed"},
                   Case{"javascript:alert(1)", "no scheme"}, Case{"ftp://example.com", "'ftp'"},
                   Case{"otherapp://page", "'otherapp'"}, Case{"https://", "no host"},
                   Case{"https://a b.com", "spaces"}, Case{"https://x.org/\n--help", "control"},
                   Case{"-https://x.org", "no scheme"}}) {
        SCOPED_TRACE(c.url);
        // Drops the previous case's line, so that the count of one below is this address's alone.
        world.log().clearCapture();
        EXPECT_FALSE(platform.openAddress(c.url));
        ASSERT_EQ(world.log().entries().size(), 1u);
        EXPECT_NE(world.log().entries()[0].message.find(c.why), std::string::npos)
            << world.log().entries()[0].message;
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(PlatformTest, LauncherFailuresAreReported) {
    launcher->starts = false;
    EXPECT_FALSE(platform.openAddress("https://example.com"));
    EXPECT_TRUE(world.log().contains("refused by the test"));

    launcher->failures = {"xdg-open exited with status 4"};
    // Later failures are collected during a frame, so nothing is logged before one runs.
    world.runFrame();
    EXPECT_TRUE(world.log().contains("xdg-open exited with status 4"));
}

// Uses the real launcher: a program that cannot be found must fail in launch itself and be named
// in the problem.
TEST(SpawnLauncherTest, UnknownProgramIsReported) {
    SpawnLauncher launcher;
    std::string problem;
    EXPECT_FALSE(launcher.launch({"holster-no-such-program", "https://example.com"}, problem));
    EXPECT_NE(problem.find("holster-no-such-program"), std::string::npos);
}

}  // namespace
