/*
 * Checks haptics at two levels. The first test sends each request through a world's Haptics and
 * reads it back from the recording backend; the second calls the controller backend directly, with
 * a log that captures its messages.
 */
#include "engine/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/haptics/ControllerHapticsBackend.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

TEST(HapticsTest, EveryRequestReachesTheBackend) {
    struct Case {
        const char* name;
        std::function<void(Haptics&)> ask;
        // Built from either a HapticPreset or a Vibration, so one table covers both play() and
        // vibrate().
        HapticRequest expected;
    };
    const Case cases[] = {
        {"soft", [](Haptics& h) { h.play(HapticPreset::SoftImpact); }, HapticPreset::SoftImpact},
        {"medium", [](Haptics& h) { h.play(HapticPreset::MediumImpact); },
         HapticPreset::MediumImpact},
        {"heavy", [](Haptics& h) { h.play(HapticPreset::HeavyImpact); }, HapticPreset::HeavyImpact},
        {"failure", [](Haptics& h) { h.play(HapticPreset::Failure); }, HapticPreset::Failure},
        {"pop", [](Haptics& h) { h.vibrate(Vibration::Pop); }, Vibration::Pop},
        {"peek", [](Haptics& h) { h.vibrate(Vibration::Peek); }, Vibration::Peek},
        {"default", [](Haptics& h) { h.vibrate(); }, Vibration::Default},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so the single request expected below can't be one left by an
        // earlier case.
        World world;
        Haptics& haptics = Haptics::of(world);
        c.ask(haptics);
        // The cast to a reference throws std::bad_cast if the world uses another kind of backend,
        // which fails the test.
        auto& recorded = dynamic_cast<RecordingHapticsBackend&>(haptics.backend()).requests();
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0], c.expected);
    }
}

TEST(HapticsTest, WithoutAControllerRequestsDoNothingAndSaySoOnce) {
    Log log;
    log.setStderr(false);
    log.setCapture(true);
    ControllerHapticsBackend backend(log);
    if (backend.supportsPresets()) {
        GTEST_SKIP() << "a game controller is connected";
    }
    backend.play(HapticPreset::Failure);
    backend.play(Vibration::Pop);
    backend.advance(1.0f);
    // Counts the lines instead of looking for one: a preset, a vibration and a one-second advance
    // must together log exactly one.
    auto said = std::count_if(log.entries().begin(), log.entries().end(), [](const LogEntry& e) {
        return e.message.find("Haptics:") != std::string::npos;
    });
    EXPECT_EQ(said, 1);
}

}  // namespace
