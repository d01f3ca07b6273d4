#include "game/runner/SpeedBands.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using game::SpeedBands;
using game::SpeedBandType;

namespace {

SpeedBands& band(engine::World& world, std::shared_ptr<engine::Material> material,
                 SpeedBandType type) {
    engine::SceneObject& o = world.createObject("Speed Band");
    o.addComponent<engine::MeshRenderer>().setSharedMaterial(std::move(material));
    SpeedBands& b = o.addComponent<SpeedBands>();
    b.speedBandType = type;
    return b;
}

float offsetX(const SpeedBands& b) {
    return b.object().getComponent<engine::MeshRenderer>()->sharedMaterial()->mainTextureOffset.x;
}

}  // namespace

// Each band scrolls its own copy of the material, so bands sharing one do not
// add up, and slow and fast ones go opposite ways at 0.2 widths a second.
TEST(SpeedBands, SlowAndFastScrollOppositeWaysOnTheirOwnMaterial) {
    engine::World world;
    auto shared = std::make_shared<engine::Material>();
    SpeedBands& slow = band(world, shared, SpeedBandType::slow);
    SpeedBands& slowToo = band(world, shared, SpeedBandType::slow);
    SpeedBands& fast = band(world, shared, SpeedBandType::fast);
    for (int i = 0; i < 60; ++i) {
        world.runFrame();
    }
    EXPECT_NEAR(offsetX(slow), 0.2f, 1e-4f);
    EXPECT_NEAR(offsetX(slowToo), 0.2f, 1e-4f);
    EXPECT_NEAR(offsetX(fast), -0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(shared->mainTextureOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(offsetX(fast), -offsetX(slow));
}
