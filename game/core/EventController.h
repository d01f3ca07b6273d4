// EventController: reports a player's progress to Heron, the publisher's analytics
// service, and checks that the service is up. A missing service never stops the
// game: each sender logs its error line and returns without sending.
#pragma once

namespace engine {
class World;
}

namespace game {

class EventController {
  public:
    EventController() = delete;

    // Logs whether Heron is initialised (called by the game controller on creation).
    static void CheckHeron(engine::World& world);
    // A level began; `level` is the stored "Level", counted from 1.
    static void SendLevelStartedEvent(engine::World& world, int level);
    // A level was completed.
    static void SendLevelCompletedEvent(engine::World& world, int level);
    // A level was failed.
    static void SendLevelFailedEvent(engine::World& world, int level);
};

}  // namespace game
