// The fast paths of sampling: the key cursor, the steady turn of a spinning prop
// and the loop's pass, each against the plain search, slerp and fmod.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/math/Quat.h"

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationTrack;
using engine::Interpolation;
using engine::Keyframe;
using engine::Quat;
using engine::Vec3;

namespace {

// A rotation track with a key every `spacing` seconds at these Euler angles.
AnimationTrack turning(const std::vector<Vec3>& eulers, float spacing = 0.25f) {
    AnimationTrack t;
    t.property = AnimatedProperty::Rotation;
    for (std::size_t i = 0; i < eulers.size(); ++i) {
        Keyframe k{spacing * static_cast<float>(i), {}};
        k.value.rotation = Quat::fromEuler(eulers[i]);
        t.keys.push_back(k);
    }
    // Works from the keys and the interpolation as they are now and stores the answer in turn, so
    // it must come after the keys are filled and be called again after a change to either.
    t.findSteadyTurn();
    return t;
}

// What a slerp between the keys gives at `time`.
Quat slerped(const AnimationTrack& t, float time) {
    // Finds the span whose start is at or before the time; a time exactly on a key belongs to the
    // span that begins there, with u = 0. There is no bounds check: the time must lie before the
    // last key.
    std::size_t i = 0;
    while (t.keys[i + 1].time <= time) {
        ++i;
    }
    const float u = (time - t.keys[i].time) / (t.keys[i + 1].time - t.keys[i].time);
    return engine::slerp(t.keys[i].value.rotation, t.keys[i + 1].value.rotation, u);
}

}  // namespace

TEST(TrackSampling, ACursorGivesWhatTheSearchGivesForwardsBackwardsAndAfterAJump) {
    AnimationTrack t;
    t.property = AnimatedProperty::Position;
    // Two keys share the time 0.5, so one span has no length, and a cursor must get past it just
    // as the search does.
    for (float time : {0.0f, 0.5f, 0.5f, 1.0f, 2.0f, 4.0f}) {
        Keyframe k{time, {}};
        k.value.vector = {time * 3.0f, time * time, 1.0f - time};
        t.keys.push_back(k);
    }
    std::size_t cursor = 0;
    // One cursor serves the whole list. It steps on, skips spans, falls back from 3.0 to 0.2, and
    // passes both ends with 4.5 and -1. Results must be equal to the last bit, not merely close.
    for (float time : {0.1f, 0.5f, 0.7f, 1.9f, 3.0f, 0.2f, 3.9f, 4.5f, -1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "time " << time);
        const Vec3 got = t.sample(time, cursor).vector;
        const Vec3 want = t.sample(time).vector;
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.z, want.z);
    }
}

TEST(TrackSampling, OnlyEvenKeysTurningEvenlyAboutOneAxisAreASteadyTurn) {
    struct Case {
        const char* name;
        AnimationTrack track;
        bool steady;
    };
    // These keys alone make a steady turn, so only the smooth setting can rule it out, and the
    // second findSteadyTurn call must take back the first one's answer.
    AnimationTrack smooth = turning({{90, 0, 0}, {90, 90, 0}, {90, 180, 0}});
    smooth.interpolation = Interpolation::Smooth;
    smooth.findSteadyTurn();
    AnimationTrack uneven = turning({{90, 0, 0}, {90, 90, 0}, {90, 180, 0}});
    // The angles stay even but the spans are now 0.25 and 0.35 s, so the speed of turning changes
    // at the middle key.
    uneven.keys[2].time = 0.6f;
    uneven.findSteadyTurn();
    // A step of half a turn is refused because both ways round are equally long and the keys do
    // not say which is meant. Two keys are enough, as a single step is even by itself.
    const Case cases[] = {
        {"a coin's spin", turning({{90, 0, 0}, {90, 90, 0}, {90, 180, 0}, {90, 270, 0}}), true},
        {"two keys", turning({{0, 0, 0}, {0, 0, 120}}), true},
        {"a growing step", turning({{0, 0, 0}, {0, 30, 0}, {0, 90, 0}}), false},
        {"a change of axis", turning({{0, 0, 0}, {0, 45, 0}, {45, 45, 0}}), false},
        {"half a turn a step", turning({{0, 0, 0}, {0, 180, 0}, {0, 360, 0}}), false},
        {"no turn", turning({{0, 10, 0}, {0, 10, 0}}), false},
        {"one key", turning({{0, 10, 0}}), false},
        {"smooth", smooth, false},
        {"uneven times", uneven, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.track.turn.steady, c.steady);
    }
}

TEST(TrackSampling, ASteadyTurnStandsWhereTheSlerpBetweenItsKeysStands) {
    const AnimationTrack coin =
        turning({{90, 0, 0}, {90, 90, 0}, {90, 180, 0}, {90, 270, 0}, {90, 360, 0}});
    ASSERT_TRUE(coin.turn.steady);
    const AnimationTrack tilted = turning({{10, 0, 0}, {10, 0, 40}, {10, 0, 80}}, 0.4f);
    ASSERT_TRUE(tilted.turn.steady);
    for (const AnimationTrack* t : {&coin, &tilted}) {
        // Stopping short of the last key keeps slerped within its range. For the coin every fourth
        // sample falls exactly on a key, the others between keys.
        for (float time = 0.0f; time < t->keys.back().time; time += 0.0625f) {
            SCOPED_TRACE(testing::Message() << "time " << time);
            const Quat got = t->sample(time).rotation;
            const Quat want = slerped(*t, time);
            const float dot = got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w;
            // A quaternion and its negative are the same rotation, so the sign of the dot product
            // is ignored.
            EXPECT_GT(std::abs(dot), 1.0f - 1e-6f);  // within a fifth of a degree
            EXPECT_NEAR(got.x * got.x + got.y * got.y + got.z * got.z + got.w * got.w, 1.0f, 1e-5f);
        }
    }
}

TEST(TrackSampling, ALoopFoldsTimeExactlyAsFmodDoesWhateverPassItStartsFrom) {
    for (float length : {1.0f, 0.8333f, 0.1f, 2.7f}) {
        AnimationClip clip;
        clip.length = length;
        clip.loop = true;
        // Carried from call to call, so that localTime can start from the pass it found last. The
        // answer must not depend on it, only the work needed to get there.
        long long pass = 0;
        double time = 0.0;
        for (int frame = 0; frame < 2000; ++frame) {
            time += 1.0 / 60.0;
            SCOPED_TRACE(testing::Message() << "length " << length << " time " << time);
            // Exact equality is meant: the fold is done in double with the float length widened,
            // and rounded to float once at the end.
            ASSERT_EQ(clip.localTime(time, pass),
                      static_cast<float>(std::fmod(time, static_cast<double>(length))));
        }
        // A restarted state (time 0 again) and a jump far ahead.
        for (double jump : {0.0, 0.5, 1234.5678, 3.0}) {
            ASSERT_EQ(clip.localTime(jump, pass),
                      static_cast<float>(std::fmod(jump, static_cast<double>(length))));
        }
    }
}
