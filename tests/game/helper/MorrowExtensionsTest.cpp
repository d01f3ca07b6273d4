/*
 * Exercises free helper functions for printing, tweening, searching, random picks and sound
 * against one real world. The fixture silences stderr and captures the log, so printed text is
 * read back from its last entry. Tween helpers only start motion; the tests then run frames and
 * look at the transform. The sound case runs first without a controller and then creates one, so
 * its order of steps matters.
 */
#include "game/helper/MorrowExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "game/core/AudioController.h"
#include "game/core/SimpleAudioEvent.h"

using engine::Vec3;

namespace {

class MorrowExtensionsTest : public ::testing::Test {
  protected:
    MorrowExtensionsTest() {
        world.log().setStderr(false);
        world.log().setCapture(true);
    }
    void seconds(float s) {
        // The added half rounds to the nearest frame, so a product just under a whole number does
        // not lose one: 0.4 s gives 24 frames.
        for (int i = 0, n = static_cast<int>(s * 60.0f + 0.5f); i < n; ++i) {
            world.runFrame();
        }
    }
    // At least one line must have been logged, as back() on an empty list is undefined.
    const engine::LogEntry& lastLine() { return world.log().entries().back(); }

    engine::World world;  // 1/60 s frames
};

TEST_F(MorrowExtensionsTest, PrintWritesTheValueABlankAndTheMessage) {
    const char* missing = nullptr;
    // With no message the separating blank is still written, which leaves it at the end of the
    // line.
    game::MW_Print(world, "Knockback done.");
    EXPECT_EQ(lastLine().message, "Knockback done. ");
    game::MW_Print(world, std::string("Level"), "loaded.");
    EXPECT_EQ(lastLine().message, "Level loaded.");
    // A null text prints as nothing, and the blank before the message stays.
    game::MW_Print(world, missing, "no value");
    EXPECT_EQ(lastLine().message, " no value");
    // In float this product is slightly off 3.6, and the printed form hides the difference.
    game::MW_Print(world, 1.2f * 3.0f);
    EXPECT_EQ(lastLine().message, "3.6 ");
    EXPECT_EQ(lastLine().level, engine::LogLevel::Info);
    EXPECT_EQ(lastLine().context, "");

    engine::SceneObject& hand = world.createObject("Hand");
    // Printing from an object writes its name as the value and also sets it as the log context;
    // printing from the world left the context empty.
    game::MW_Print(hand, "moved");
    EXPECT_EQ(lastLine().message, "Hand moved");
    EXPECT_EQ(lastLine().context, "Hand");

    game::MW_PrintArray(world, std::vector<int>{1, 2, 3});
    // The separator follows each item, the last one included, and an empty array logs an empty
    // line.
    EXPECT_EQ(lastLine().message, "1, 2, 3, ");
    game::MW_PrintArray(world, std::vector<int>{});
    EXPECT_EQ(lastLine().message, "");
    game::MW_PrintList(world, std::vector<std::string>{"a", "b"});
    EXPECT_EQ(lastLine().message, "a\nb\n");
}

TEST_F(MorrowExtensionsTest, BounceRestartsFromTheStartScaleSoItNeverCreeps) {
    engine::Transform& t = world.createObject("Button").transform();
    const Vec3 start{2, 2, 2};
    float peak = 0.0f;
    for (int hit = 0; hit < 5; ++hit) {
        // Each hit lands 4 frames after the last, about 0.07 s into a 0.2 s bounce. The scale has
        // to be back at the start when the call returns, or each bounce would grow from a scale
        // already enlarged.
        game::MW_Bounce(t, start, 0.2f, 1.5f);
        EXPECT_EQ(t.localScale(), start) << "hit " << hit;
        for (int frame = 0; frame < 4; ++frame) {
            world.runFrame();
            peak = std::max(peak, t.localScale().x);
        }
    }
    seconds(0.5f);
    EXPECT_EQ(t.localScale(), start);
    EXPECT_GT(peak, start.x);
    // The peak may reach 2 x 1.5 = 3, with a small margin for float rounding.
    EXPECT_LE(peak, start.x * 1.5f + 1e-5f);
}

TEST_F(MorrowExtensionsTest, ScaleToZeroShrinksAndOnlyDestroysWhenAsked) {
    struct Case {
        bool onlyY;
        bool shouldDestroy;
        bool shouldKillTweens;
    };
    for (Case c : {Case{false, false, false}, Case{false, true, false}, Case{true, false, false},
                   Case{false, false, true}}) {
        SCOPED_TRACE(testing::Message() << "Y only " << c.onlyY << ", destroy " << c.shouldDestroy
                                        << ", kill " << c.shouldKillTweens);
        engine::SceneObject& obstacle = world.createObject("Obstacle");
        engine::Transform& t = obstacle.transform();
        t.setLocalScale({2, 2, 2});
        // This 5 s move outlasts the shrink, so whether it still runs shows if the object's other
        // tweens were ended.
        engine::TweenHandle move = world.tweens().moveX(t, 10.0f, 5.0f);
        // The reference turns false once the object is destroyed, which the plain C++ reference
        // could not show.
        const engine::Ref<engine::SceneObject> ref(obstacle);

        if (c.onlyY) {
            game::MW_ScaleToZeroY(t, 0.3f, c.shouldDestroy, c.shouldKillTweens);
        } else {
            game::MW_ScaleToZero(t, 0.3f, c.shouldDestroy, c.shouldKillTweens);
        }
        seconds(0.4f);

        // Destroying the object ends the move as well, even when killing tweens was not asked for.
        EXPECT_EQ(world.tweens().isActive(move), !c.shouldKillTweens && !c.shouldDestroy);
        if (c.shouldDestroy) {
            EXPECT_FALSE(ref);
            // The object is gone here, so obstacle and t must not be touched again.
            continue;
        }
        ASSERT_TRUE(ref);
        EXPECT_TRUE(obstacle.activeSelf());
        // The shrink ends at 0.001 instead of 0; the Y-only form leaves x and z at 2.
        const float side = c.onlyY ? 2.0f : 0.001f;
        EXPECT_EQ(t.localScale(), Vec3(side, 0.001f, side));
        world.destroy(obstacle);
    }
}

TEST_F(MorrowExtensionsTest, MoveUpAndDownHopsThenLandsOnTheAbsoluteHeight) {
    engine::Transform& t = world.createObject("Coin").transform();
    t.setPosition({0, 1, 0});
    // The hop of 0.3 is relative, 1 to 1.3 in 0.2 s, while -2 is a world height reached 0.5 s
    // later. The second check at 0.8 s comes after both.
    game::MW_MoveUpAndMoveDown(t, 0.3f, -2.0f, 0.2f, 0.5f);
    seconds(0.2f);
    EXPECT_NEAR(t.position().y, 1.3f, 1e-5f);
    seconds(0.6f);
    EXPECT_NEAR(t.position().y, -2.0f, 1e-5f);
}

TEST_F(MorrowExtensionsTest, SearchesCompareAsTheRulesSay) {
    const std::vector<Vec3> points = {{0, 0, 0}, {1, 2, 3}};
    // Components match within a small tolerance: a difference near 0.000001 passes and 0.001 does
    // not.
    EXPECT_TRUE(game::MW_Vector3Contains(points, {1, 2, 3.000001f}));
    EXPECT_TRUE(game::MW_Vector2Contains(points, {1, 2, 3}));
    EXPECT_FALSE(game::MW_Vector2Contains(points, {1, 2, 4}));  // z counts too
    EXPECT_FALSE(game::MW_Vector3Contains(points, {1, 2, 3.001f}));

    const std::vector<int> numbers = {1, 2, 3};
    EXPECT_TRUE(game::MW_Contains(numbers, 2));
    EXPECT_FALSE(game::MW_Contains(numbers, 2.0f));  // another type never matches
    EXPECT_TRUE(game::MW_Contains(std::vector<std::string>{"Gate", "Glass"}, "Glass"));
}

TEST_F(MorrowExtensionsTest, RandomItemOfAnEmptyListIsADefaultWithAnError) {
    EXPECT_EQ(game::MW_GetRandomItem(std::vector<int>{7}, world), 7);
    EXPECT_EQ(game::MW_GetRandomItem(std::vector<int>{}, world), 0);
    EXPECT_EQ(lastLine().level, engine::LogLevel::Error);
}

TEST_F(MorrowExtensionsTest, SoundShortcutsPlayOnAPooledSourceAtThePoint) {
    engine::SynthDescription oneSecond;
    oneSecond.duration = 1.0f;
    game::SimpleAudioEvent sound;
    sound.clips = {std::make_shared<engine::AudioClip>(oneSecond)};

    // This has to come before a controller is created, as it checks the log line for a scene
    // without one.
    game::MW_PlaySound(&sound, world);
    EXPECT_TRUE(world.log().contains("no AudioController in the scene"));

    engine::SceneObject& blueprint = world.createTemplate("Audio");
    engine::SceneObject& sourceTemplate = world.createTemplate("Source");
    sourceTemplate.addComponent<engine::AudioSource>();
    blueprint.addComponent<game::AudioController>().audioSourceTemplate = sourceTemplate;
    // The controller stands at z = 50 so that a sound placed at its position would differ from one
    // placed at the world's origin.
    world.instantiate(blueprint).transform().setPosition({0, 0, 50});

    engine::Transform& gate = world.createObject("Gate").transform();
    gate.setPosition({1, 2, 3});
    game::MW_PlaySoundAtPoint(&sound, gate);
    // No frame has run, so the first one-second sound still holds pool[0] and this one takes
    // pool[1]. Without a point it plays at the origin.
    game::MW_PlaySound(&sound, world);
    const auto& pool = game::AudioController::instance->audioSources;
    EXPECT_TRUE(pool[0]->getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(pool[0]->transform().position(), Vec3(1, 2, 3));
    EXPECT_TRUE(pool[1]->getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(pool[1]->transform().position(), Vec3::zero());

    game::MW_PlaySound(nullptr, world);
    EXPECT_TRUE(world.log().contains("MW_PlaySound: no sound given"));
}

}  // namespace
