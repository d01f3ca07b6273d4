// Drawn components on copies kept idle from load and shown in play: their first
// and later activations allocate nothing, and they behave as live copies do.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderList.h"
#include "engine/render/SpringBone.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/support/IdleShelf.h"

using engine::ParticleEffect;
using engine::SceneObject;
using engine::Transform;
using test::allocationsIn;

namespace {

struct IdleCopies : ::testing::Test {
    engine::World world;
    SceneObject& original = world.createTemplate("Original");
    test::IdleShelf played{world};
    test::IdleShelf shelf{world};

    void SetUp() override {
        world.log().setStderr(false);
        world.log().setCapture(true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
    // An idle copy of the original, once one copy has played and been put away: by
    // the time a level plays, its render list, hook lists and systems exist.
    SceneObject& idleCopy() {
        played.copy(original);
        played.setActive(true);
        frames(2);
        played.setActive(false);
        frames(1);
        return shelf.copy(original);
    }
};

}  // namespace

TEST_F(IdleCopies, AParticleEffectBurstsUpToItsCapAndStopsWithoutAllocating) {
    ParticleEffect& settings = original.addComponent<ParticleEffect>();
    settings.burst = 30;
    settings.maxParticles = 40;
    settings.looping = true;
    settings.duration = 0.05f;
    settings.lifetime = {10, 10};
    const ParticleEffect& effect = *idleCopy().getComponent<ParticleEffect>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(allocationsIn([&] { shelf.setActive(true); }), 0u);
        EXPECT_EQ(effect.particles().size(), 30u);  // the burst, at once
        EXPECT_EQ(allocationsIn([&] { frames(6); }), 0u);
        EXPECT_EQ(effect.particles().size(), 40u);  // the next cycle's burst, to the cap
        EXPECT_EQ(allocationsIn([&] { shelf.setActive(false); }), 0u);
        EXPECT_TRUE(effect.particles().empty());
    }
}

TEST_F(IdleCopies, TextAndMeshesJoinTheRenderListWithoutGrowingIt) {
    original.addComponent<engine::TextMesh>().setText("+25");
    original.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Box);
    SceneObject& copy = idleCopy();
    // Shown and hidden over and over with nothing reading the lists, as in a headless run.
    EXPECT_EQ(allocationsIn([&] {
                  for (int i = 0; i < 2000; ++i) {
                      shelf.setActive(true);
                      shelf.setActive(false);
                  }
              }),
              0u);
    shelf.setActive(true);
    engine::RenderList& list = engine::RenderList::of(world);
    const std::vector<engine::TextMesh*> texts = list.textMeshes();
    const std::vector<engine::Renderer*> meshes = list.renderers();
    EXPECT_EQ(texts, std::vector<engine::TextMesh*>{copy.getComponent<engine::TextMesh>()});
    EXPECT_EQ(meshes, std::vector<engine::Renderer*>{copy.getComponent<engine::MeshRenderer>()});
}

TEST_F(IdleCopies, ASpringBoneChainLagsAndComesBackToItsPoseWithoutAllocating) {
    SceneObject& link = world.createTemplate("Link", &original.transform());
    link.transform().setLocalPosition({0, -1, 0});
    world.createTemplate("Tip", &link.transform()).transform().setLocalPosition({0, -1, 0});
    original.addComponent<engine::SpringBone>();
    Transform& root = idleCopy().transform();
    Transform& tip = *root.find("Link/Tip");
    for (int round = 0; round < 2; ++round) {
        root.setLocalPosition({});
        EXPECT_EQ(allocationsIn([&] {
                      shelf.setActive(true);
                      frames(1);
                      root.setLocalPosition({1, 0, 0});
                      frames(1);
                  }),
                  0u);
        EXPECT_LT(tip.position().x, 0.5f);  // the pose puts it at x = 1: it lags behind
        EXPECT_EQ(allocationsIn([&] { shelf.setActive(false); }), 0u);
        EXPECT_EQ(tip.localPosition(), (engine::Vec3{0, -1, 0}));  // its pose, given back
    }
}
