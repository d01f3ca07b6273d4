/*
 * Runs a particle effect frame by frame and checks its bursts, ageing and end. play() emits the
 * first burst at once, and frames then age the particles on scaled game time. A one-shot stops
 * playing when its last particle dies; a loop bursts again each cycle up to the cap.
 */
#include "engine/render/ParticleEffect.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using engine::Color;
using engine::ParticleEffect;
using engine::Vec3;

namespace {

// One effect at (0, 1, 0) whose particles fly straight forward at 2 units/s for 1 s,
// shrinking to nothing and fading out.
struct Effect : ::testing::Test {
    engine::World world;
    engine::SceneObject& object = world.createObject("Sparks");
    // Declared after object because make() uses it.
    ParticleEffect& effect = make();

    ParticleEffect& make() {
        object.transform().setPosition({0, 1, 0});
        return object.addComponent<ParticleEffect>();
    }
    void configure(int burst, bool looping) {
        // The effect already started when it was added, so its particles are cleared before the
        // settings change.
        effect.stop(true);
        effect.burst = burst;
        effect.looping = looping;
        effect.duration = 0.5f;
        // Equal ends of a range leave nothing to chance, so the tests can expect exact values.
        effect.lifetime = {1, 1};
        effect.speed = {2, 2};
        effect.size = {1, 1};
        effect.endSize = 0;
        effect.spread = 0;
        effect.color = Color::white();
        effect.endColor = Color::clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
};

}  // namespace

TEST_F(Effect, ABurstAgesOnGameTimeAndDies) {
    EXPECT_TRUE(effect.isPlaying()) << "effects play when enabled by default";
    configure(5, false);
    effect.play();
    ASSERT_EQ(effect.particles().size(), 5u);
    EXPECT_EQ(effect.particles()[0].position, Vec3(0, 1, 0));

    frames(30);  // half a second at 60 frames a second
    // Halfway through a life of 1 s: z = 2 * 0.5 = 1, and size and alpha have fallen from 1 to
    // 0.5.
    for (const engine::Particle& p : effect.particles()) {
        EXPECT_NEAR(p.age, 0.5f, 1e-4f);
        EXPECT_NEAR(p.position.z, 1.0f, 1e-3f);
        EXPECT_NEAR(p.size, 0.5f, 1e-3f);
        EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    }

    world.time().setTimeScale(0);
    // Far more than the 30 frames of life left, so any ageing would kill the particles.
    frames(100);
    EXPECT_NEAR(effect.particles()[0].age, 0.5f, 1e-4f) << "a paused game freezes particles";
    world.time().setTimeScale(1);

    // Frame 59 is 0.983 s, still alive, and frame 61 is 1.017 s, past the end. Frame 60 itself is
    // not checked, as rounding could decide it either way.
    frames(29);
    EXPECT_EQ(effect.particles().size(), 5u);
    EXPECT_TRUE(effect.isPlaying());
    frames(2);
    EXPECT_TRUE(effect.particles().empty());
    EXPECT_FALSE(effect.isPlaying()) << "a one-shot ends with its last particle";
}

TEST_F(Effect, ALoopBurstsEachCycleUpToTheCapAndStopLetsParticlesPlayOut) {
    configure(3, true);
    effect.lifetime = {10, 10};
    effect.maxParticles = 7;
    effect.play();
    frames(31);  // just past one cycle
    EXPECT_EQ(effect.particles().size(), 6u);
    // The third burst would make 9, so only one of its three particles fits. None has died, as
    // they live 10 s.
    frames(30);
    EXPECT_EQ(effect.particles().size(), 7u) << "capped at maxParticles";

    effect.stop();
    EXPECT_FALSE(effect.isPlaying());
    frames(30);
    EXPECT_EQ(effect.particles().size(), 7u) << "no new cycle, live particles stay";
    effect.stop(true);
    EXPECT_TRUE(effect.particles().empty());
}
