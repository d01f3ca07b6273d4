/*
 * Checks clip playback without a world: the value a track gives between and beyond its keys, and
 * the events a clip hands out for a window of time. Successive windows append to one list, so each
 * test judges the total: nothing lost or doubled where two windows meet.
 */
#include "engine/animation/AnimationClip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationTrack;
using engine::ClipEvent;
using engine::Interpolation;
using engine::Keyframe;

namespace {

AnimationTrack rise(Interpolation interpolation) {
    AnimationTrack t;
    t.property = AnimatedProperty::Position;
    t.interpolation = interpolation;
    // The first key stands at 1 s, not 0, so that a time before it can be tried.
    Keyframe a{1.0f, {}};
    Keyframe b{3.0f, {}};
    b.value.vector = {0, 8, 0};
    t.keys = {a, b};
    return t;
}

std::vector<std::string> names(const std::vector<const ClipEvent*>& events) {
    std::vector<std::string> out;
    for (const ClipEvent* e : events) {
        out.push_back(e->name);
    }
    return out;
}

}  // namespace

TEST(AnimationTrack, SamplesLinearAndSmoothBetweenKeysAndHoldsOutside) {
    struct Case {
        Interpolation interpolation;
        float time;
        float y;
    };
    // With u = (time - 1) / 2, linear gives 8 * u and smooth 8 * u * u * (3 - 2 * u): at 1.5 s u
    // is 0.25, so 2 against 8 * 0.15625 = 1.25.
    for (Case c :
         {Case{Interpolation::Linear, 1.5f, 2.0f}, Case{Interpolation::Smooth, 1.5f, 1.25f},
          Case{Interpolation::Linear, 2.0f, 4.0f}, Case{Interpolation::Smooth, 2.0f, 4.0f},
          Case{Interpolation::Smooth, 2.5f, 6.75f}, Case{Interpolation::Linear, 0.0f, 0.0f},
          Case{Interpolation::Smooth, 9.0f, 8.0f}}) {
        SCOPED_TRACE(testing::Message() << "time " << c.time);
        EXPECT_NEAR(rise(c.interpolation).sample(c.time).vector.y, c.y, 1e-5f);
    }
}

TEST(AnimationClip, LoopingClipReportsEachPassOfItsEndsOnce) {
    AnimationClip clip;
    clip.length = 1.0f;
    clip.loop = true;
    clip.events = {{0.0f, "Start"}, {1.0f, "End"}};
    std::vector<const ClipEvent*> out;
    // Windows that meet exactly at pass boundaries must neither drop nor repeat one.
    // [0, 2.5) holds Start at 0, 1, 2 and End at 1, 2 (End of the third pass is at 3).
    for (double from : {0.0, 0.5, 1.0, 1.5, 2.0}) {
        // The window from 1.0 holds both End of the closing pass and Start of the next, and End
        // must come first.
        clip.collectEvents(from, from + 0.5, out);
    }
    EXPECT_EQ(names(out), (std::vector<std::string>{"Start", "End", "Start", "End", "Start"}));
}

TEST(AnimationClip, OneShotClipReportsItsEndOnceAndThenNothing) {
    AnimationClip clip;
    clip.length = 0.5f;
    clip.events = {{0.25f, "Mid"}, {0.5f, "End"}};
    std::vector<const ClipEvent*> out;
    clip.collectEvents(0.0, 0.2, out);
    clip.collectEvents(0.2, 0.5, out);
    // End lies exactly where the second window stops and this one starts; only one of the two may
    // report it.
    clip.collectEvents(0.5, 0.9, out);
    clip.collectEvents(0.9, 5.0, out);
    EXPECT_EQ(names(out), (std::vector<std::string>{"Mid", "End"}));
}
