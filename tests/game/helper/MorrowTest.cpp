/*
 * Calls the vibration helpers and compares the haptic requests that reach a recording backend. The
 * stored "Vibration" setting decides whether a request gets through, and the backend's preset
 * support decides whether it carries a preset or a plain vibration. The repeating vibration is a
 * routine in the world, so its tests run frames between start and stop. The fixture registers a
 * routine host before any test body runs.
 */
#include "game/helper/Morrow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/routine/Routines.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/RoutineHost.h"
#include "tests/support/Recorder.h"

using engine::HapticPreset;
using engine::HapticRequest;
using engine::Vibration;
using MorrowSDK::Morrow;

namespace {

class MorrowTest : public ::testing::Test {
  protected:
    MorrowTest() {
        world.log().setStderr(false);
        world.log().setCapture(true);
        game::RoutineHost::Register(
            world.createObject("Game Controller").addComponent<test::Recorder>());
    }
    // Puts a recording backend in place, with or without preset support.
    void device(bool presets) {
        // The raw pointer is taken before ownership moves to Haptics. It is good until the next
        // call replaces the backend, and each new backend starts with no requests.
        auto backend = std::make_unique<engine::RecordingHapticsBackend>(presets);
        recorded = backend.get();
        engine::Haptics::of(world).setBackend(std::move(backend));
    }
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 60.0f + 0.5f); i < n; ++i) {
            world.runFrame();
        }
    }

    engine::World world;  // 1/60 s frames
    engine::RecordingHapticsBackend* recorded = nullptr;
};

// One helper with the request expected from a backend with presets and from one without.
struct Call {
    const char* name;
    std::function<void(engine::World&)> vibrate;
    HapticPreset preset;
    Vibration fallback;
};

// VibrateAType takes its preset as an argument, so a lambda gives it the common signature. Its
// fallback is Default, although VibrateMedium falls back to Peek for the same preset.
const std::vector<Call> kCalls = {
    {"VibrateSoft", Morrow::VibrateSoft, HapticPreset::SoftImpact, Vibration::Pop},
    {"VibrateMedium", Morrow::VibrateMedium, HapticPreset::MediumImpact, Vibration::Peek},
    {"VibrateHard", Morrow::VibrateHard, HapticPreset::HeavyImpact, Vibration::Peek},
    {"VibrateThreeTimes", Morrow::VibrateThreeTimes, HapticPreset::Failure, Vibration::Peek},
    {"VibrateAType", [](engine::World& w) { Morrow::VibrateAType(w, HapticPreset::MediumImpact); },
     HapticPreset::MediumImpact, Vibration::Default},
};

TEST_F(MorrowTest, EachStrengthPlaysItsPresetOrItsFallback) {
    world.store().setString("Vibration", "Enabled");
    for (bool presets : {true, false}) {
        for (const Call& call : kCalls) {
            SCOPED_TRACE(testing::Message() << call.name << (presets ? "" : " without presets"));
            // A new backend for each call keeps the list to that call's single request.
            device(presets);
            call.vibrate(world);
            const HapticRequest expected =
                presets ? HapticRequest(call.preset) : HapticRequest(call.fallback);
            EXPECT_EQ(recorded->requests(), std::vector<HapticRequest>{expected});
        }
    }
}

TEST_F(MorrowTest, OnlyTheExactTextEnabledLetsVibrationsThrough) {
    struct Setting {
        const char* what;
        std::function<void(engine::SettingsStore&)> store;
    };
    const std::vector<Setting> off = {
        {"Disabled", [](engine::SettingsStore& s) { s.setString("Vibration", "Disabled"); }},
        {"missing", [](engine::SettingsStore&) {}},
        {"another spelling", [](engine::SettingsStore& s) { s.setString("Vibration", "enabled"); }},
    };
    for (const Setting& setting : off) {
        SCOPED_TRACE(setting.what);
        // Clearing the store first keeps one case's text out of the next; the "missing" case
        // depends on it.
        world.store().deleteAll();
        setting.store(world.store());
        device(true);
        for (const Call& call : kCalls) {
            call.vibrate(world);
        }
        Morrow::VibrationPerSecond(world, true, Morrow::VibrationState::Hard);
        seconds(2.5f);
        EXPECT_TRUE(recorded->requests().empty());
        // The count stays 1 in later passes too, though nothing stops the routine between them,
        // because each start replaces the one before.
        EXPECT_EQ(world.routines().runningCount(), 1u);  // the routine runs on silently
    }
    // Ends the routine that the last pass left running.
    Morrow::VibrationPerSecond(world, false);
}

TEST_F(MorrowTest, PerSecondVibrationStartsAtOnceAndStopsOnTheNextCall) {
    world.store().setString("Vibration", "Enabled");
    device(true);
    Morrow::VibrationPerSecond(world, true, Morrow::VibrationState::Hard);
    EXPECT_EQ(recorded->requests().size(), 1u);
    // Pulses come at 0, 1 and 2 s, so 2.5 s holds three, the first of them already counted above.
    seconds(2.5f);
    EXPECT_EQ(recorded->requests(),
              std::vector<HapticRequest>(3, HapticRequest(HapticPreset::HeavyImpact)));

    Morrow::VibrationPerSecond(world, true, Morrow::VibrationState::Soft);  // replaces it
    // The replacement also pulses at once and again after 1 s, which gives two soft requests in
    // 1.5 s.
    seconds(1.5f);
    Morrow::VibrationPerSecond(world, false);
    // Three more seconds would show a routine that had survived the stop.
    seconds(3.0f);
    const std::vector<HapticRequest> expected = {
        HapticPreset::HeavyImpact, HapticPreset::HeavyImpact, HapticPreset::HeavyImpact,
        HapticPreset::SoftImpact, HapticPreset::SoftImpact};
    EXPECT_EQ(recorded->requests(), expected);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

}  // namespace
