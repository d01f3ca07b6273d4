/*
 * Plays a given sound on the controller's audio source, and stays silent when either is missing.
 */
#include "game/templates/merge_gate_clicker/MergeGateGameController.h"

namespace game {

void MergeGateGameController::PlaySound(const std::shared_ptr<AudioEvent>& sound) {
    if (engine::AudioSource* source = audioSource.get(); source != nullptr && sound) {
        sound->Play(*source, this);
    }
}

}  // namespace game
