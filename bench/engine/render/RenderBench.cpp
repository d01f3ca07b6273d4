// Per-frame costs of the drawing data: particles, spring bones, texture drawing.
#include <benchmark/benchmark.h>

#include "engine/render/ParticleEffect.h"
#include "engine/render/SpringBone.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

// Target: one frame of 1,000 live particles under 20 us.
void BM_ParticleEffectAdvance1000(benchmark::State& state) {
    engine::World world;
    auto& effect = world.createObject("Sparks").addComponent<engine::ParticleEffect>();
    effect.burst = 1000;
    effect.maxParticles = 1000;
    effect.looping = true;
    effect.lifetime = {1e6f, 1e6f};
    effect.gravity = 1.0f;
    effect.play();
    for (auto _ : state) {
        effect.advance(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(effect.particles().data());
}
BENCHMARK(BM_ParticleEffectAdvance1000)->Unit(benchmark::kMicrosecond);

// Target: one frame of a 100-bone chain under 20 us.
void BM_SpringBoneChain100(benchmark::State& state) {
    engine::World world;
    engine::Transform* tip = &world.createObject("Root").transform();
    engine::Transform& root = *tip;
    for (int i = 0; i < 100; ++i) {
        tip = &world.createObject("Bone", tip).transform();
        tip->setLocalPosition({0, -0.1f, 0});
    }
    auto& spring = root.object().addComponent<engine::SpringBone>();
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        root.setPosition({x, 0, 0});
        spring.advance(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(tip->position());
}
BENCHMARK(BM_SpringBoneChain100)->Unit(benchmark::kMicrosecond);

// Target: drawing a 256 x 256 ring under 2 ms (done once per recipe, at load).
void BM_TextureDrawRing256(benchmark::State& state) {
    engine::Texture texture;
    texture.width = 256;
    texture.height = 256;
    texture.shape = engine::TextureShape::Ring;
    for (auto _ : state) {
        texture.thickness = texture.thickness == 0.25f ? 0.3f : 0.25f;
        benchmark::DoNotOptimize(texture.pixels().data());
    }
}
BENCHMARK(BM_TextureDrawRing256)->Unit(benchmark::kMicrosecond);

}  // namespace
