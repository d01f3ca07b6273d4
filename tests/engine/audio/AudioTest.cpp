/*
 * Tests playback without a sound device, and the making of clips from a description of their
 * sound. The AudioTest cases play sources in a World, step it frame by frame and read from the
 * silent backend what it was told. Positions and volumes are checked after a frame, which is when
 * the backend has them. The SynthTest cases need no world: they build, load or change an AudioClip
 * and look at its samples and length.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// googletest makes a new fixture for each test, so worlds and logs are not shared between tests.
// The cases looped over inside one test do share them.
class AudioTest : public ::testing::Test {
  protected:
    AudioTest() {
        world.log().setStderr(false);
        world.log().setCapture(true);
    }

    // A source on a new object, holding a clip of `seconds`.
    AudioSource& source(float seconds) {
        SynthDescription sound;
        sound.duration = seconds;
        // The world owns the object and its source; the reference returned is good only until that
        // object is destroyed.
        AudioSource& s = world.createObject("Speaker").addComponent<AudioSource>();
        s.clip = std::make_shared<AudioClip>(sound);
        return s;
    }
    SilentAudioBackend& silent() {
        // Casting to a reference throws std::bad_cast when another backend is in use, so the test
        // fails there and does not read the wrong type.
        return dynamic_cast<SilentAudioBackend&>(Audio::of(world).backend());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }

    World world;  // 1/60 s frames
};

TEST_F(AudioTest, SilentSourcePlaysForItsLengthOverItsPitchInRealTime) {
    struct Case {
        float pitch;
        float timeScale;
        float expectedSeconds;
    };
    // The clip lasts one second, so pitch 2 ends it after 0.5 s, or 30 frames, and pitch 0.5 after
    // 2 s, or 120 frames. The last case stops game time altogether, and the sound must still end
    // after 30 frames.
    for (Case c : {Case{1.0f, 1.0f, 1.0f}, Case{2.0f, 1.0f, 0.5f}, Case{0.5f, 1.0f, 2.0f},
                   Case{2.0f, 0.0f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
        world.time().setTimeScale(c.timeScale);
        AudioSource& s = source(1.0f);
        s.pitch = c.pitch;
        s.play();
        const int expectedFrames = static_cast<int>(std::lround(c.expectedSeconds * 60.0f));
        // Looks one frame before the expected end and one frame after it, which leaves room for
        // rounding: a sound of 60 frames must be playing after 59 and over after 61.
        frames(expectedFrames - 1);
        EXPECT_TRUE(s.isPlaying());
        frames(2);
        EXPECT_FALSE(s.isPlaying());
    }
}

TEST_F(AudioTest, PlayRestartsAndDisablingOrDestroyingStops) {
    AudioSource& s = source(1.0f);
    s.play();
    frames(50);
    s.play();  // from the start again: a full second to go
    // By now 100 frames have run against a clip of 60, so the source can still be playing only if
    // the second play began again.
    frames(50);
    EXPECT_TRUE(s.isPlaying());

    s.setEnabled(false);
    // Disabling stops the sound at once; no frame runs in between.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(silent().playing().empty());

    AudioSource& other = source(1.0f);
    other.play();
    world.destroy(other.object());
    // The destroyed source is given a frame before the check, and only the backend is asked, since
    // other must not be used any more.
    frames(1);
    EXPECT_TRUE(silent().playing().empty());
}

TEST_F(AudioTest, BackendHearsSourcePositionVolumeAndTheListener) {
    struct Case {
        float volume;
        float expected;  // clamped to [0, 1]
    };
    SceneObject& camera = world.createObject("Camera");
    camera.transform().setPosition({0.0f, 3.0f, -5.0f});
    Audio::of(world).setListenerObject(camera);
    // The same number is used for the source and the listener. Both are clamped, -0.5 to 0 and 3
    // to 1.
    for (Case c : {Case{-0.5f, 0.0f}, Case{0.25f, 0.25f}, Case{3.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume);
        AudioSource& s = source(1.0f);
        s.volume = c.volume;
        s.play();
        // Moved after play, so the backend must be told the position as frames run and not just
        // when the sound starts.
        s.transform().setPosition({2.0f, 0.0f, 7.0f});
        Audio::of(world).setListenerVolume(c.volume);
        frames(1);

        EXPECT_FLOAT_EQ(Audio::of(world).listenerVolume(), c.expected);
        EXPECT_FLOAT_EQ(silent().listener().gain, c.expected);
        EXPECT_EQ(silent().listener().position, Vec3(0.0f, 3.0f, -5.0f));
        ASSERT_EQ(silent().playing().size(), 1u);
        // The listener's volume is not multiplied into the source's gain: with both at 0.25 this
        // must be 0.25, not 0.0625.
        EXPECT_FLOAT_EQ(silent().playing()[0].gain, c.expected);
        EXPECT_EQ(silent().playing()[0].position, Vec3(2.0f, 0.0f, 7.0f));
        // The world is kept for the next case, whose check for exactly one playing sound would
        // otherwise count this one too.
        s.stop();
    }
}

TEST_F(AudioTest, PlayWithoutClipIsReportedWithTheObject) {
    AudioSource& s = source(1.0f);
    s.clip = nullptr;
    s.play();
    EXPECT_FALSE(s.isPlaying());
    ASSERT_FALSE(world.log().entries().empty());
    EXPECT_NE(world.log().entries().back().message.find("no clip"), std::string::npos);
    // The log entry carries the object's name apart from the message, so the source at fault can
    // be found among many.
    EXPECT_EQ(world.log().entries().back().context, "Speaker");
}

TEST_F(AudioTest, MissingDeviceFallsBackToSilentAndSaysSoOnce) {
    AudioSource& s = source(1.0f);
    s.play();
    // Asked for twice under one name: both calls fail, but the log may mention the device once
    // only.
    EXPECT_FALSE(Audio::of(world).openDevice("holster-test-no-such-device"));
    EXPECT_FALSE(Audio::of(world).openDevice("holster-test-no-such-device"));

    EXPECT_STREQ(Audio::of(world).backend().name(), "silent");
    // A sound that was already playing must survive the failed attempts to open a device.
    EXPECT_TRUE(s.isPlaying());
    auto mentions = std::count_if(
        world.log().entries().begin(), world.log().entries().end(), [](const LogEntry& e) {
            return e.message.find("holster-test-no-such-device") != std::string::npos;
        });
    EXPECT_EQ(mentions, 1);
}

TEST(SynthTest, ClipsHaveTheirLengthAndSound) {
    struct Case {
        Waveform waveform;
        float from, to, seconds;
    };
    for (Case c :
         {Case{Waveform::Sine, 440, 440, 0.25f}, Case{Waveform::Square, 200, 800, 0.1f},
          Case{Waveform::Triangle, 1000, 300, 0.5f}, Case{Waveform::Noise, 4000, 500, 0.3f}}) {
        SCOPED_TRACE(testing::Message() << "waveform " << static_cast<int>(c.waveform));
        SynthDescription sound{c.waveform, c.from, c.to, c.seconds, 0.01f, 0.05f, 0.5f};
        AudioClip clip(sound);
        const std::vector<int16_t>& pcm = clip.samples();

        // Clips hold 44100 samples a second, so 0.25 s gives 11025. Rounding absorbs the small
        // error in lengths such as 0.1f.
        EXPECT_EQ(pcm.size(), static_cast<std::size_t>(std::lround(c.seconds * 44100)));
        EXPECT_NEAR(clip.length(), c.seconds, 1e-4f);
        int peak = 0;
        for (int16_t v : pcm) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        // At volume 0.5 the peak may reach 16384, half of full scale rounded up. It must also pass
        // about 6553, so a silent or very faint clip fails.
        EXPECT_GT(peak, 0.4 * 0.5 * 32767);
        EXPECT_LE(peak, std::lround(0.5 * 32767));
        EXPECT_EQ(pcm.front(), 0);  // the attack starts from silence
    }
}

TEST(SynthTest, ClipsAndSourcesCanBeWrittenInFiles) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "holster-clip-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    // The waveform is written as a number, and 3 must come back as Noise. The temporary stream
    // closes at the end of the statement, so the file is complete before the library reads it.
    std::ofstream(fs::path(dir) / "Pop.json")
        << R"({"type": "AudioClip", "fields": {"waveform": 3, "startFrequency": 900,
              "endFrequency": 300, "duration": 0.3, "attack": 0, "decay": 0.2, "volume": 0.6}})";
    AssetRegistry assets;
    // The file names its type as "AudioClip", which the library can make only once that type is
    // registered.
    assets.add<AudioClip>();
    AssetLibrary library(AssetFolder(dir), assets);
    Log log;
    std::shared_ptr<AudioClip> clip = library.get<AudioClip>("Pop.json", log);
    // Removed before the checks, so a failed assertion leaves no directory behind; the loaded clip
    // no longer needs its file.
    fs::remove_all(dir);

    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->samplesReady());  // rendered as the file loaded, not on the first play
    EXPECT_EQ(clip->waveform, Waveform::Noise);
    EXPECT_NEAR(clip->length(), 0.3f, 1e-4f);
    ComponentRegistry components;
    components.add<AudioSource>();
    for (const char* field : {"clip", "volume", "pitch"}) {
        EXPECT_NE(components.find("AudioSource")->field(field), nullptr) << field;
    }
}

TEST(SynthTest, ClipRendersAgainWhenItsDescriptionChanges) {
    AudioClip clip;
    clip.duration = 0.2f;
    // Asking for the length renders the samples when they are not up to date, which is why they
    // are ready on the next line.
    EXPECT_NEAR(clip.length(), 0.2f, 1e-4f);
    EXPECT_TRUE(clip.samplesReady());
    clip.duration = 0.5f;
    // Changing a field is enough to make the old samples count as out of date, with no call to
    // announce it. The next length() renders them anew.
    EXPECT_FALSE(clip.samplesReady());
    EXPECT_NEAR(clip.length(), 0.5f, 1e-4f);
}

}  // namespace
