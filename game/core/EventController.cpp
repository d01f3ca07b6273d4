/*
 * Reports level starts, completions and failures to the analytics service and logs what was done.
 * The three senders share one helper, which checks the service first and then runs the call it was
 * handed, so they differ only in that call and in their log texts. Nothing is queued: an event
 * that comes while the service is down is logged as an error and dropped.
 */
#include "game/core/EventController.h"

#include <string>

#include "engine/analytics/Heron.h"
#include "engine/scene/World.h"
#include "game/helper/LogLine.h"

namespace game {

namespace {

// Sends one level event through `send` when Heron is up; logs `missing` otherwise.
template <class Send>
void sendLevelEvent(engine::World& world, int level, const char* missing, const char* sent,
                    Send send) {
    engine::Heron& heron = engine::Heron::of(world);
    if (!heron.isInitialized()) {
        world.log().error(missing);
        return;
    }
    // The callback runs here, before the helper returns, and the success line is logged only after
    // it.
    send(heron);
    LogLine line;
    line << sent << level;
    line.info(world.log());
}

}  // namespace

// Only logs the state; the senders repeat the check themselves at each event.
void EventController::CheckHeron(engine::World& world) {
    if (!engine::Heron::of(world).isInitialized()) {
        world.log().error("Heron is not initialized");
    } else {
        world.log().info("Heron is initialized");
    }
}

void EventController::SendLevelStartedEvent(engine::World& world, int level) {
    sendLevelEvent(world, level, "Level Started Event Error: Heron is not initialized ",
                   "Heron Level Started Event: Level",
                   [level](engine::Heron& heron) { heron.levelStarted(level); });
}

void EventController::SendLevelCompletedEvent(engine::World& world, int level) {
    sendLevelEvent(world, level, "Level Completed Event Error: Heron is not initialized ",
                   "Heron Level Completed: Level",
                   [level](engine::Heron& heron) { heron.levelCompleted(level); });
}

void EventController::SendLevelFailedEvent(engine::World& world, int level) {
    sendLevelEvent(world, level, "Level Failed Event Error: Heron is not initialized ",
                   "Heron Level Failed Event: Level",
                   [level](engine::Heron& heron) { heron.levelFailed(level); });
}

}  // namespace game
