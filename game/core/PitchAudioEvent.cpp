/*
 * Plays a random clip at a pitch that climbs while plays keep coming. Play uses currentPitch,
 * cancels the pending fall-back and starts a new one; the fall-back sets the pitch for the next
 * play and, if left to finish, ends the run.
 */
#include "game/core/PitchAudioEvent.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "game/core/RoutineHost.h"

namespace game {

PitchAudioEvent::~PitchAudioEvent() {
    StopPitchRoutine();
}

void PitchAudioEvent::describe(engine::FieldTable<PitchAudioEvent>& f) {
    f.field("clips", &PitchAudioEvent::clips);
    f.field("volume", &PitchAudioEvent::volume);
    f.field("startPitch", &PitchAudioEvent::startPitch);
    f.field("endPitch", &PitchAudioEvent::endPitch);
    f.field("pitchIncrease", &PitchAudioEvent::pitchIncrease);
    f.field("pitchDuration", &PitchAudioEvent::pitchDuration);
}

void PitchAudioEvent::Play(engine::AudioSource& audioSource, engine::Component* /*host*/) {
    if (clips.empty()) {
        return;
    }
    // No pending fall-back means the run is over. With the default fields, successive plays sound
    // at 1.0, 1.01, 1.02 and so on, levelling off at 1.4.
    if (!pitchRoutine) {
        currentPitch = startPitch;
    }
    engine::World& world = audioSource.world();
    const int pick = world.random().range(0, static_cast<int>(clips.size()));
    audioSource.clip = clips[static_cast<std::size_t>(pick)];
    audioSource.volume = volume;
    audioSource.pitch = currentPitch;
    audioSource.play();

    // The old fall-back must go first, or its wait would end mid-run and drop the pitch.
    StopPitchRoutine();
    engine::Component* routineHost = RoutineHost::Current();
    if (routineHost == nullptr) {
        world.log().error(
            "PitchAudioEvent '" + path() +
                "': no routine host, so the pitch cannot rise; the game controller must "
                "register itself with RoutineHost::Register",
            audioSource.object().name());
        return;
    }
    pitchRoutineHost_ = routineHost;
    pitchRoutine = routineHost->startRoutine(PitchFallBack());
}

void PitchAudioEvent::StopPitchRoutine() {
    // When the host is gone, only the handle is left to clear.
    if (engine::Component* runningOn = pitchRoutineHost_.get(); runningOn != nullptr) {
        runningOn->stopRoutine(pitchRoutine);
    }
    pitchRoutine = {};
    pitchRoutineHost_ = nullptr;
}

engine::Routine PitchAudioEvent::PitchFallBack() {
    currentPitch = std::min(currentPitch + pitchIncrease, endPitch);
    co_await engine::WaitSeconds{pitchDuration};
    currentPitch = startPitch;
    // Clearing the handle marks the event as at rest for the next Play.
    pitchRoutine = {};
    pitchRoutineHost_ = nullptr;
}

}  // namespace game
