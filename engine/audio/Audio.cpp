/*
 * Keeps the sounds of a world's audio sources matched to voices on a replaceable backend. play and
 * stop maintain one rule between them: a source is in playing_ while its voice id is set, and both
 * change together. Per frame, onInput advances the backend's time, then onEndFrame drops ended or
 * destroyed sources and pushes fresh settings for the rest. Volume, pitch and position changes
 * therefore reach a sounding voice at the end of the frame, not when they are set.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Slowest playback a source may ask for; zero or negative pitch has no meaning.
constexpr float kMinPitch = 0.01f;
}  // namespace

Audio& Audio::of(World& world) {
    if (Audio* audio = world.system<Audio>()) {
        return *audio;
    }
    return world.addSystem<Audio>(world);
}

Audio::Audio(World& world) : world_(world), backend_(std::make_unique<SilentAudioBackend>()) {
    playing_.reserve(kVoiceRoom);
}

// ==== Backends ===============================================================

bool Audio::openDevice(const std::string& deviceName) {
    std::string problem;
    // A failed open leaves backend_ untouched, whichever backend that is. The flag is never reset,
    // so later failures show only in the return value.
    std::unique_ptr<OpenAlAudioBackend> device =
        OpenAlAudioBackend::open(deviceName, world_.log(), problem);
    if (!device) {
        if (!deviceFailureLogged_) {
            world_.log().info("Audio: " + problem + "; sounds stay on the " + backend_->name() +
                              " backend (plug in a sound device or name another one)");
            deviceFailureLogged_ = true;
        }
        return false;
    }
    world_.log().info("Audio: playing through " + (deviceName.empty()
                                                       ? std::string("the default sound device")
                                                       : "the sound device '" + deviceName + "'"));
    setBackend(std::move(device));
    return true;
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Voice ids mean something only to the backend that issued them, so they are stopped and
    // cleared before the swap; a kept id could match an unrelated voice on the new backend. Sounds
    // are not restarted there.
    for (const Ref<AudioSource>& ref : playing_) {
        if (AudioSource* source = ref.get()) {
            backend_->stop(source->voice_.id);
            source->voice_.id = {};
        }
    }
    playing_.clear();
    backend_ = std::move(backend);
    // Sent now so the new backend does not run on its own listener values until the next
    // onEndFrame.
    backend_->setListener(listenerSettings());
}

// ==== Listener ===============================================================

void Audio::setListenerVolume(float volume) {
    // Only stored here; the backend hears of it at the next onEndFrame or setBackend. A volume of
    // 1.5 is kept as 1.
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

ListenerSettings Audio::listenerSettings() const {
    ListenerSettings out;
    out.gain = listenerVolume_;
    if (const SceneObject* object = listenerObject_.get()) {
        const Transform& t = object->transform();
        out.position = t.position();
        out.forward = t.forward();
        out.up = t.up();
    }
    return out;
}

// ==== Sources ================================================================

void Audio::play(AudioSource& source) {
    const std::string& where = source.object().name();
    if (!source.isActiveAndEnabled()) {
        world_.log().error(
            "AudioSource.play: the source is disabled or its object inactive; enable it first",
            where);
        return;
    }
    if (!source.clip) {
        world_.log().error("AudioSource.play: no clip; set the source's clip field", where);
        return;
    }
    if (source.clip->samples().empty()) {
        world_.log().error(
            "AudioSource.play: clip '" + source.clip->path() + "' lasts 0 s; give it a duration",
            where);
        return;
    }
    // Ends the source's earlier voice so that it never holds two or appears twice in playing_. The
    // refusals above return before this point, so a refused call leaves a sound already playing
    // alone. If the backend gives no voice, the source stays silent and unlisted.
    stop(source);
    source.voice_.id = backend_->play(*source.clip, settingsOf(source));
    if (source.voice_.id.isSet()) {
        playing_.emplace_back(source);
    }
}

void Audio::stop(AudioSource& source) {
    if (!source.voice_.id.isSet()) {
        return;
    }
    backend_->stop(source.voice_.id);
    source.voice_.id = {};
    std::erase(playing_, Ref<AudioSource>(source));
}

bool Audio::isPlaying(const AudioSource& source) const {
    // Asks the backend as well, because the id of a sound that has ended stays set until
    // onEndFrame clears it.
    return source.voice_.id.isSet() && backend_->isPlaying(source.voice_.id);
}

VoiceSettings Audio::settingsOf(const AudioSource& source) {
    // Limits are applied to the copy handed over, leaving the source's own fields as they were:
    // volume 2 plays at gain 1, and pitch 0 or -1 at 0.01.
    return {std::clamp(source.volume, 0.0f, 1.0f), std::max(source.pitch, kMinPitch),
            source.transform().position()};
}

// ==== Frame ==================================================================

void Audio::onInput(World& world) {
    backend_->advance(world.time().unscaledDeltaTime());
}

void Audio::onEndFrame(World&) {
    // The predicate clears the id itself rather than calling stop, which would erase from playing_
    // while erase_if is still walking it.
    std::erase_if(playing_, [this](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.get();
        if (source == nullptr) {
            return true;
        }
        if (!backend_->isPlaying(source->voice_.id)) {
            source->voice_.id = {};
            return true;
        }
        backend_->update(source->voice_.id, settingsOf(*source));
        return false;
    });
    backend_->setListener(listenerSettings());
}

}  // namespace engine
