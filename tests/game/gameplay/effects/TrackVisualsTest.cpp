/*
 * Checks two opposite treatments of a material that two renderers share: scrolling its texture
 * offset, which has to show on both objects, and giving one object its own copy, which has to
 * leave the other unchanged. Each test builds a fresh TwoBands, adds the component to the first
 * band's object and compares what the renderers return from sharedMaterial().
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/gameplay/effects/BandTextureMover.h"
#include "game/gameplay/effects/MaterialInstance.h"

namespace {

// Two band objects drawn with one shared material.
struct TwoBands {
    engine::World world;  // 1/60 s frames
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>();
    engine::MeshRenderer* first = nullptr;
    engine::MeshRenderer* second = nullptr;

    TwoBands() {
        world.log().setStderr(false);
        world.log().setCapture(true);
        first = &AddBand("Band 1");
        second = &AddBand("Band 2");
    }
    engine::MeshRenderer& AddBand(const char* name) {
        engine::MeshRenderer& r = world.createObject(name).addComponent<engine::MeshRenderer>();
        r.setSharedMaterial(shared);
        return r;
    }
};

TEST(BandTextureMover, EveryObjectSharingTheMaterialScrollsWithIt) {
    TwoBands bands;
    auto& mover = bands.first->object().addComponent<game::BandTextureMover>();
    mover.bandMat = bands.shared;
    mover.speed = 0.5f;
    // Sixty frames of 1/60 s make one second, so a speed of 0.5 moves x by -0.5; the tolerance
    // below absorbs float rounding.
    for (int i = 0; i < 60; ++i) {
        bands.world.runFrame();
    }
    EXPECT_NEAR(bands.first->sharedMaterial()->mainTextureOffset.x, -0.5f, 1e-4f);
    EXPECT_NEAR(bands.second->sharedMaterial()->mainTextureOffset.x, -0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(bands.shared->mainTextureOffset.y, 0.0f);
}

TEST(MaterialInstance, GivesItsObjectAPrivateCopyWhenEnabled) {
    TwoBands bands;
    bands.shared->color = engine::Color::white();
    auto& instance = bands.first->object().addComponent<game::MaterialInstance>();

    // No frame runs before this check, so the copy has to exist once addComponent returns. ASSERT
    // ends the test here on null, because mat is dereferenced below.
    ASSERT_TRUE(instance.mat);
    EXPECT_NE(instance.mat, bands.shared);
    EXPECT_EQ(instance.mat, bands.first->sharedMaterial());
    instance.mat->color = engine::Color::black();
    EXPECT_EQ(bands.second->sharedMaterial()->color, engine::Color::white());
    EXPECT_EQ(bands.shared->color, engine::Color::white());
}

}  // namespace
