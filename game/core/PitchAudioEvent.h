// PitchAudioEvent: a rising sound, as for a run of coin pickups. Every play in
// quick succession sounds a little higher, up to endPitch; pitchDuration seconds
// of game time without a play bring it back to startPitch.
//
// Design note. The rising pitch is run-time state of the asset, so every
// component playing the same asset shares one pitch. Each play restarts a
// fall-back routine that first raises the pitch for the next play (the rise never
// applies to the play that starts it), then waits, then rests the pitch again.
// The routine runs on the scene's routine host (the game controller, see
// RoutineHost.h), not on the component that plays the sound, so a scene load cuts
// it off and leaves the pitch raised until a later play's routine runs out. An
// event at rest (no fall-back pending) plays at startPitch; that is also how a
// freshly loaded asset starts, since files set startPitch after it is made.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/audio/AudioClip.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/AudioEvent.h"

namespace game {

class PitchAudioEvent final : public AudioEvent {
    ENGINE_ASSET(PitchAudioEvent)

  public:
    // Stops a pending fall-back, which refers to this asset.
    ~PitchAudioEvent() override;

    std::vector<std::shared_ptr<engine::AudioClip>> clips;  // each play picks one
    float volume = 0.7f;                                    // set on the source for each play
    float startPitch = 1.0f;      // pitch of a first play, and the pitch it falls back to
    float endPitch = 1.4f;        // the highest pitch
    float pitchIncrease = 0.01f;  // rise per play
    float pitchDuration = 2.0f;   // seconds of quiet after the last play before it falls back

    float currentPitch = startPitch;     // pitch of the next play (run-time state)
    engine::RoutineHandle pitchRoutine;  // the pending fall-back, if any (run-time state)

    // Fields of asset files: clips, volume, startPitch, endPitch, pitchIncrease, pitchDuration.
    static void describe(engine::FieldTable<PitchAudioEvent>& f);

    // Plays a random clip at currentPitch and restarts the fall-back (nothing at
    // all when there are no clips).
    void Play(engine::AudioSource& audioSource, engine::Component* host = nullptr) override;

  private:
    // Stops the pending fall-back on its host, if it still runs, and forgets it.
    void StopPitchRoutine();
    // Raises the pitch for the next play, waits for quiet, then rests it.
    engine::Routine PitchFallBack();

    engine::Ref<engine::Component> pitchRoutineHost_;  // where pitchRoutine runs
};

}  // namespace game
