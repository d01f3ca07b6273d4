// The audio system's work per frame with many sounds playing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"

namespace {

// Target: 64 playing sources on the silent backend under 10 us a frame (advancing
// the voices, then handing each one's volume, pitch and position to the backend).
void BM_Audio64PlayingSources(benchmark::State& state) {
    engine::World world;
    engine::SynthDescription sound;
    sound.duration = 0.5f;
    auto clip = std::make_shared<engine::AudioClip>(sound);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 64; ++i) {
        engine::SceneObject& object = world.createObject("Speaker");
        object.transform().setPosition({static_cast<float>(i), 0.0f, 2.0f * i});
        auto& source = object.addComponent<engine::AudioSource>();
        source.clip = clip;
        source.pitch = 1.0f + 0.01f * i;
        sources.push_back(&source);
    }
    engine::System& audio = engine::Audio::of(world);
    world.runFrame();  // every later onInput advances by this frame's 1/60 s
    for (auto _ : state) {
        // Sounds that ended start again, as a busy scene keeps triggering them.
        for (engine::AudioSource* s : sources) {
            if (!s->isPlaying()) {
                s->play();
            }
        }
        audio.onInput(world);
        audio.onEndFrame(world);
    }
}
BENCHMARK(BM_Audio64PlayingSources)->Unit(benchmark::kMicrosecond);

}  // namespace
