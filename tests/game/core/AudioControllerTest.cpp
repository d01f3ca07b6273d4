/*
 * Checks the audio controller's pool of sources and its rule of a single instance. The fixture
 * keeps a source template with a clip, and builds controllers by instantiating a blueprint that
 * already points to it. The tests then ask for sources until the pool has to grow, create a second
 * controller, and try templates that cannot supply a source.
 */
#include "game/core/AudioController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"

using engine::AudioSource;
using game::AudioController;

namespace {

class AudioControllerTest : public ::testing::Test {
  protected:
    AudioControllerTest() {
        world.log().setStderr(false);
        world.log().setCapture(true);
        engine::SynthDescription oneSecond;
        // Long enough that a source once played stays busy for the pool test, which runs no
        // frames.
        oneSecond.duration = 1.0f;
        sourceTemplate.addComponent<AudioSource>().clip =
            std::make_shared<engine::AudioClip>(oneSecond);
    }
    // A controller made the way a scene makes it: fields first, then creation.
    // Null for a duplicate, which removes itself.
    AudioController* controller(const char* name) {
        engine::SceneObject& blueprint = world.createTemplate(name);
        // Off the origin on purpose: a pooled source left at the world's origin would have a local
        // position of (-5, 0, 0), not zero.
        blueprint.transform().setPosition({5, 0, 0});
        // Set before instantiate because the pool is filled during creation; its five sources are
        // counted with no frame run.
        blueprint.addComponent<AudioController>().audioSourceTemplate = sourceTemplate;
        return world.instantiate(blueprint).getComponent<AudioController>();
    }

    // Declared before the template, which is created from it.
    engine::World world;
    engine::SceneObject& sourceTemplate = world.createTemplate("Source");
};

TEST_F(AudioControllerTest, PoolHandsOutIdleSourcesAndGrowsWhenAllAreBusy) {
    ASSERT_NE(controller("Audio"), nullptr);
    AudioController& pool = *AudioController::instance;
    ASSERT_EQ(pool.audioSources.size(), 5u);
    for (const auto& pooled : pool.audioSources) {
        EXPECT_EQ(pooled->transform().parent(), &pool.transform());
        EXPECT_EQ(pooled->transform().localPosition(), engine::Vec3::zero());
    }

    AudioSource* idle = pool.GetAvailableSource();
    EXPECT_EQ(pool.GetAvailableSource(), idle);  // not played in between: the same one
    // Each pass must get a different source, since the one before is now playing. After five the
    // pool is used up, and the next request adds a sixth.
    for (int i = 0; i < 5; ++i) {
        pool.GetAvailableSource()->play();
    }
    AudioSource* sixth = pool.GetAvailableSource();
    EXPECT_EQ(pool.audioSources.size(), 6u);
    EXPECT_EQ(pool.audioSources.back()->getComponent<AudioSource>(), sixth);
    EXPECT_FALSE(sixth->isPlaying());
}

TEST_F(AudioControllerTest, TheFirstControllerSurvivesSceneLoadsAndADuplicateRemovesItself) {
    AudioController* first = controller("Audio");
    EXPECT_EQ(controller("Audio again"), nullptr);
    world.runFrame();

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AudioController::instance.get(), first);
    EXPECT_TRUE(first->object().survivesSceneLoad());
    // The duplicate removes its component, not its object, which remains in the world as an
    // ordinary one.
    engine::SceneObject* again = world.find("Audio again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getComponent<AudioController>(), nullptr);
    EXPECT_FALSE(again->survivesSceneLoad());
}

TEST_F(AudioControllerTest, WithoutAUsableTemplateNoSourceIsMadeAndTheFixIsNamed) {
    AudioController& pool = world.createObject("Audio").addComponent<AudioController>();
    EXPECT_EQ(pool.GetAvailableSource(), nullptr);
    EXPECT_TRUE(world.log().contains("audioSourceTemplate is not set"));

    // The template is looked at again on the next request, so a changed field takes effect and
    // gives a different message.
    pool.audioSourceTemplate = world.createTemplate("Silent");
    EXPECT_EQ(pool.GetAvailableSource(), nullptr);
    EXPECT_TRUE(world.log().contains("has no AudioSource; add one to the template"));
    EXPECT_TRUE(pool.audioSources.empty());
}

}  // namespace
