/*
 * Plays a pitch-climbing event and a plain event on one speaker and checks the pitch, volume and
 * clip that end up on the source. The fixture builds a world with a controller object, registered
 * as the host for the event's routines, and a speaker. Tests then alternate plays with whole
 * frames, because the fall-back of the pitch is a timed routine that moves on only while the world
 * runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/routine/Routines.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/core/PitchAudioEvent.h"
#include "game/core/RoutineHost.h"
#include "game/core/SimpleAudioEvent.h"
#include "tests/support/Recorder.h"

using engine::AudioClip;
using engine::AudioSource;

namespace {

std::shared_ptr<AudioClip> clip(float seconds) {
    engine::SynthDescription sound;
    sound.duration = seconds;
    return std::make_shared<AudioClip>(sound);
}

class AudioEventTest : public ::testing::Test {
  protected:
    AudioEventTest()
        : host(&world.createObject("Game Controller").addComponent<test::Recorder>()),
          source(world.createObject("Speaker").addComponent<AudioSource>()) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        game::RoutineHost::Register(*host);
        rising.clips = {clip(0.05f)};
    }
    // Rounds to whole frames, so 0.5 s runs 30 and 3 s runs 180. The added half keeps a product
    // just under a whole number from losing a frame.
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 60.0f + 0.5f); i < n; ++i) {
            world.runFrame();
        }
    }
    // Plays the rising event and gives the pitch it sounded at.
    float playRising() {
        rising.Play(source);
        return source.pitch;
    }

    // Stays the first member: members are initialised in declaration order, and host and source
    // are both made from the world.
    engine::World world;  // 1/60 s frames
    test::Recorder* host;
    AudioSource& source;
    game::PitchAudioEvent rising;
};

TEST_F(AudioEventTest, RisingPitchClimbsWithQuickPlaysAndFallsBackAfterTwoQuietSeconds) {
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(playRising(), 1.0f + 0.01f * static_cast<float>(i), 1e-5f) << "play " << i;
        EXPECT_TRUE(source.isPlaying());
        seconds(0.5f);
    }
    // The wait is game time: a pause does not bring the pitch back.
    world.time().setTimeScale(0.0f);
    // These 180 frames carry no game time, so the eleventh play still sounds at 1.10.
    seconds(3.0f);
    EXPECT_NEAR(playRising(), 1.10f, 1e-5f);
    world.time().setTimeScale(1.0f);
    seconds(3.0f);
    EXPECT_FLOAT_EQ(playRising(), 1.0f);
}

// Sixty plays at 0.01 each would reach 1.59 without a limit. The limit is met at the 41st play, so
// the rest show that the pitch holds there.
TEST_F(AudioEventTest, RisingPitchStopsAtEndPitch) {
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        highest = std::max(highest, playRising());
        world.runFrame();
    }
    EXPECT_NEAR(highest, 1.4f, 1e-5f);
    EXPECT_LE(highest, rising.endPitch);
    EXPECT_NEAR(playRising(), 1.4f, 1e-5f);
}

TEST_F(AudioEventTest, RisingPitchCutOffWithItsHostStaysRaisedUntilALaterFallBack) {
    playRising();
    EXPECT_NEAR(playRising(), 1.01f, 1e-5f);
    world.destroy(host->object());  // the scene ended
    world.runFrame();
    // The second play left the next pitch at 1.02 and its wait ended with the old host. Three
    // seconds on the new host therefore change nothing, until the next play starts a fresh wait
    // there.
    game::RoutineHost::Register(
        world.createObject("Next Game Controller").addComponent<test::Recorder>());
    seconds(3.0f);

    EXPECT_NEAR(playRising(), 1.02f, 1e-5f);
    seconds(3.0f);
    EXPECT_FLOAT_EQ(playRising(), 1.0f);
}

TEST_F(AudioEventTest, EventsWithoutClipsPlayNothingAndKeepTheirPitch) {
    playRising();
    playRising();  // a fall-back is pending: the next play would sound at 1.02
    source.stop();
    const std::size_t routines = world.routines().runningCount();

    game::SimpleAudioEvent plain;
    rising.clips.clear();
    plain.Play(source);
    rising.Play(source);

    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(world.routines().runningCount(), routines);
    EXPECT_NEAR(rising.currentPitch, 1.02f, 1e-5f);
}

TEST_F(AudioEventTest, WithoutARoutineHostTheRisingEventPlaysFlatAndSaysWhy) {
    world.destroy(host->object());
    world.runFrame();
    EXPECT_FLOAT_EQ(playRising(), 1.0f);
    EXPECT_FLOAT_EQ(playRising(), 1.0f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(world.log().contains("must register itself with RoutineHost::Register"));
}

TEST_F(AudioEventTest, PlainEventPicksAmongItsClipsAtItsVolumeAndPitch) {
    game::SimpleAudioEvent plain;
    plain.clips = {clip(0.1f), clip(0.2f)};
    plain.volume = 0.4f;
    plain.pitch = 1.3f;
    std::set<AudioClip*> heard;
    // With two clips, 40 even and independent picks would all but never land on the same one each
    // time.
    for (int i = 0; i < 40; ++i) {
        plain.Play(source, host);
        heard.insert(source.clip.get());
    }
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(source.volume, 0.4f);
    EXPECT_FLOAT_EQ(source.pitch, 1.3f);
    EXPECT_TRUE(source.isPlaying());
}

}  // namespace
