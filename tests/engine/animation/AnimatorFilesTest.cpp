// Controllers as asset files, and animators written in template files.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "tests/support/FileWorld.h"

using engine::AnimatorController;
using engine::SceneObject;

namespace {

// Pairs the test base with a world whose files come from the given folder. The component and asset
// types are registered in the constructor, before a test loads a template or controller that names
// them.
struct AnimationFiles : ::testing::Test, test::FileWorld {
    AnimationFiles() : FileWorld("tests/engine/animation/files") {
        components.add<engine::Animator>();
        assetTypes.add<AnimatorController>();
    }
};

}  // namespace

TEST_F(AnimationFiles, TemplateCopiesShareTheControllerAndAnimateTheirOwnChildren) {
    SceneObject* waver = loader.loadTemplate(world, "templates/Waver.json");
    ASSERT_NE(waver, nullptr);
    SceneObject& a = world.instantiate(*waver);
    SceneObject& b = world.instantiate(*waver);
    // Fifteen frames are a quarter of a second at 60 frames a second, enough to lift each copy's
    // Flag to 0.5.
    for (int i = 0; i < 15; ++i) {
        world.runFrame();
    }
    for (SceneObject* copy : {&a, &b}) {
        EXPECT_NEAR(copy->transform().find("Flag")->localPosition().y, 0.5f, 1e-3f);
    }
    EXPECT_EQ(waver->transform().find("Flag")->localPosition().y, 0.0f);  // templates never run
    // The pointers themselves are compared: both copies must use one controller object, not two
    // equal ones.
    EXPECT_EQ(a.getComponent<engine::Animator>()->controller(),
              b.getComponent<engine::Animator>()->controller());
    EXPECT_TRUE(world.log().entries().empty());
}

TEST_F(AnimationFiles, BrokenControllerFileIsRefusedNamingTheFileAndField) {
    EXPECT_EQ(assets.get<AnimatorController>("animation/Broken.json", world.log()), nullptr);
    // The message carries two paths, the field of the asset file and then the place inside the
    // controller that this field holds.
    EXPECT_TRUE(world.log().contains(
        "animation/Broken.json: field 'stateMachine': states[0].clip: no clip named \"Wav\""));
}
