/*
 * Runs the level started, completed and failed senders through one table, first with Heron down
 * and then with it running. The fixture supplies the world, the captured log and the events file;
 * the tests compare log messages in full and look for the event's name and level in the file's
 * last line.
 */
#include "game/core/EventController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/core/HeronFixture.h"

using engine::LogLevel;
using game::EventController;

namespace {

using EventControllerTest = test::HeronFixture;

struct Sender {
    void (*send)(engine::World&, int);
    const char* error;  // logged when Heron is down
    const char* info;   // logged, followed by the level, after sending
    const char* event;  // the event line's name
};

// Messages are matched exactly, so the space that ends each error text counts. The level follows
// the info text directly, as in Level4.
const std::vector<Sender> kSenders = {
    {&EventController::SendLevelStartedEvent,
     "Level Started Event Error: Heron is not initialized ", "Heron Level Started Event: Level",
     "level_started"},
    {&EventController::SendLevelCompletedEvent,
     "Level Completed Event Error: Heron is not initialized ", "Heron Level Completed: Level",
     "level_completed"},
    {&EventController::SendLevelFailedEvent, "Level Failed Event Error: Heron is not initialized ",
     "Heron Level Failed Event: Level", "level_failed"},
};

TEST_F(EventControllerTest, WithoutHeronEverySenderLogsItsErrorAndSendsNothing) {
    EventController::CheckHeron(world);
    EXPECT_TRUE(logged(LogLevel::Error, "Heron is not initialized"));
    for (const Sender& s : kSenders) {
        SCOPED_TRACE(s.event);
        // Clearing before each send lets the count of exactly one entry speak for this sender
        // alone.
        world.log().clearCapture();
        s.send(world, 4);
        ASSERT_EQ(world.log().entries().size(), 1u);
        EXPECT_TRUE(logged(LogLevel::Error, s.error));
    }
    EXPECT_EQ(lastEvent(), "");
}

TEST_F(EventControllerTest, WithHeronEverySenderSendsTheLevelThenLogsIt) {
    startHeron();
    EventController::CheckHeron(world);
    EXPECT_TRUE(logged(LogLevel::Info, "Heron is initialized"));
    for (const Sender& s : kSenders) {
        SCOPED_TRACE(s.event);
        world.log().clearCapture();
        s.send(world, 4);
        EXPECT_TRUE(logged(LogLevel::Info, std::string(s.info) + "4"));
        // Each send must add its own line at the end of the file; a sender that wrote nothing
        // would leave the previous sender's event here and fail the name check.
        const std::string line = lastEvent();
        EXPECT_NE(line.find(std::string("\"event\":\"") + s.event + "\""), std::string::npos)
            << line;
        EXPECT_NE(line.find("\"level\":4"), std::string::npos) << line;
    }
}

}  // namespace
