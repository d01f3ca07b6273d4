// MergeGateGameController: the merge gate clicker's game controller: the level
// and money flow of every mode, and the two sounds of the gates (a lift, a drop).
// It registers as the world's one GameController, so the gates reach it as
// MergeGateGameController::instance.as<MergeGateGameController>().
#pragma once

#include <memory>

#include "engine/assets/FieldTable.h"
#include "game/core/AudioEvent.h"
#include "game/core/GameController.h"

namespace game {

class MergeGateGameController final : public GameController {
    ENGINE_COMPONENT(MergeGateGameController)

  public:
    std::shared_ptr<AudioEvent> gateSelectSound;  // a gate lifted
    std::shared_ptr<AudioEvent> gateDropSound;    // a gate dropped or bought

    // Fields of scene files: the game controller's, then the two sounds.
    static void describe(engine::FieldTable<MergeGateGameController>& f) {
        GameController::describe(f);
        f.field("gateSelectSound", &MergeGateGameController::gateSelectSound);
        f.field("gateDropSound", &MergeGateGameController::gateDropSound);
    }

    // Plays `sound` on the controller's audio source, when both are there.
    void PlaySound(const std::shared_ptr<AudioEvent>& sound);
};

}  // namespace game
