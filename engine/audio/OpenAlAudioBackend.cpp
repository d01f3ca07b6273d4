/*
 * Turns play requests into OpenAL sources drawn from a pool that grows on demand and is then
 * reused. open() makes the context current before any voice exists, play() loads a clip's PCM into
 * a voice and returns an id of slot and generation, and update(), stop() and isPlaying() resolve
 * that id through find(). Restarting a slot raises its generation, so an id held for an earlier
 * sound no longer reaches the newer one. Voices keep their source and buffer until the destructor.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <cstdio>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

// OpenAL's frame faces -z with x right; the engine's faces +z.
void toAl(Vec3 v, ALfloat* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

void apply(ALuint source, const VoiceSettings& s) {
    ALfloat p[3];
    toAl(s.position, p);
    alSourcef(source, AL_GAIN, s.gain);
    alSourcef(source, AL_PITCH, s.pitch);
    alSourcefv(source, AL_POSITION, p);
}

std::string hex(ALenum code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(code));
    return text;
}

}  // namespace

// ==== Device =================================================================

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::open(const std::string& deviceName,
                                                             Log& log, std::string& problem) {
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (device == nullptr) {
        problem = deviceName.empty() ? "no default sound device"
                                     : "no sound device called '" + deviceName + "'";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        problem = "the sound device would not start (ALC error " + hex(alcGetError(device)) + ")";
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    // Replaces OpenAL's default distance model, which would lower a source's gain as it moves
    // away.
    alDistanceModel(AL_NONE);
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context, log));
}

OpenAlAudioBackend::OpenAlAudioBackend(ALCdevice* device, ALCcontext* context, Log& log)
    : device_(device), context_(context), log_(log) {
    voices_.reserve(kMaxVoices);  // voices never move, so pointers into the pool stay good
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // A device opened to replace this one may be current by now: free our voices in
    // our own context and leave the newer one current.
    ALCcontext* previous = alcGetCurrentContext();
    alcMakeContextCurrent(context_);
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        // OpenAL refuses to delete a buffer that is still attached to a source, so the source lets
        // go of it first.
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
        alDeleteBuffers(1, &v.buffer);
    }
    // A context must not be current when it is destroyed, so ours is released here or the newer
    // one put back.
    alcMakeContextCurrent(previous == context_ ? nullptr : previous);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// ==== Voices =================================================================

VoiceId OpenAlAudioBackend::play(const AudioClip& clip, const VoiceSettings& settings) {
    const std::vector<int16_t>& pcm = clip.samples();
    // An empty clip returns before a voice is picked, so it never cuts off a sound that is
    // playing.
    Voice* v = pcm.empty() ? nullptr : pickVoice();
    if (v == nullptr) {
        return {};
    }
    // Clears any earlier error, so that the check after alSourcePlay speaks only for this clip.
    alGetError();
    alSourceStop(v->source);
    // alBufferData fails on a buffer attached to a source, so a reused voice is detached before
    // the upload.
    alSourcei(v->source, AL_BUFFER, 0);
    alBufferData(v->buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.sampleRate());
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(v->buffer));
    apply(v->source, settings);
    alSourcePlay(v->source);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        log_.error("Audio: OpenAL refused to play a clip '" + clip.path() + "' (AL error " +
                   hex(error) + "); check the clip's description");
        return {};
    }
    v->generation += 1;
    v->startedAt = ++plays_;
    // The id stores the index plus one: the first voice's first sound gets slot 1, generation 1.
    return {static_cast<uint32_t>(v - voices_.data()) + 1, v->generation};
}

void OpenAlAudioBackend::update(VoiceId voice, const VoiceSettings& settings) {
    if (const Voice* v = find(voice)) {
        apply(v->source, settings);
    }
}

void OpenAlAudioBackend::stop(VoiceId voice) {
    if (const Voice* v = find(voice)) {
        alSourceStop(v->source);
    }
}

bool OpenAlAudioBackend::isPlaying(VoiceId voice) const {
    const Voice* v = find(voice);
    return v != nullptr && sounding(*v);
}

void OpenAlAudioBackend::setListener(const ListenerSettings& listener) {
    ALfloat position[3];
    ALfloat orientation[6];
    toAl(listener.position, position);
    toAl(listener.forward, orientation);
    toAl(listener.up, orientation + 3);
    alListenerf(AL_GAIN, listener.gain);
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
}

// A match does not mean the voice still sounds: a finished voice keeps its generation until its
// slot is reused, which is why isPlaying() also asks OpenAL for the source's state.
const OpenAlAudioBackend::Voice* OpenAlAudioBackend::find(VoiceId voice) const {
    if (!voice.isSet() || voice.slot1 > voices_.size()) {
        return nullptr;
    }
    const Voice& v = voices_[voice.slot1 - 1];
    return v.generation == voice.generation ? &v : nullptr;
}

bool OpenAlAudioBackend::sounding(const Voice& voice) const {
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Prefers a silent voice, then a new one while the pool is below kMaxVoices, and last the sounding
// voice with the lowest startedAt. With three voices started at 7, 5 and 9 and no room to grow,
// the one at 5 is returned and play() cuts it off. The result is null only when the pool is empty
// and OpenAL gives no source or buffer.
OpenAlAudioBackend::Voice* OpenAlAudioBackend::pickVoice() {
    Voice* oldest = nullptr;
    for (Voice& v : voices_) {
        if (!sounding(v)) {
            return &v;
        }
        if (oldest == nullptr || v.startedAt < oldest->startedAt) {
            oldest = &v;
        }
    }
    if (voices_.size() < kMaxVoices) {
        Voice fresh;
        alGetError();
        alGenSources(1, &fresh.source);
        if (alGetError() == AL_NO_ERROR) {
            alGenBuffers(1, &fresh.buffer);
            if (alGetError() == AL_NO_ERROR) {
                voices_.push_back(fresh);
                return &voices_.back();
            }
            // Without a buffer the source is given back, so a half-built voice never enters the
            // pool.
            alDeleteSources(1, &fresh.source);
        }
    }
    // The device has no more voices: the oldest sound gives way.
    return oldest;
}

}  // namespace engine
