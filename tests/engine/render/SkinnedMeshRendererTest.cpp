#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/World.h"

using engine::Mesh;
using engine::SkinnedMeshRenderer;

namespace {

std::shared_ptr<Mesh> meshWithShapes(std::initializer_list<const char*> names) {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh->triangles = {0, 1, 2};
    for (const char* name : names) {
        mesh->blendShapes.push_back({name, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}});
    }
    return mesh;
}

struct Hand : ::testing::Test {
    engine::World world;
    SkinnedMeshRenderer& skin = world.createObject("Hand").addComponent<SkinnedMeshRenderer>();
    void SetUp() override {
        world.log().setStderr(false);
        world.log().setCapture(true);
        skin.setMesh(meshWithShapes({"Curl", "Spread"}));
    }
};

}  // namespace

TEST_F(Hand, WeightsClampToTheirRange) {
    struct Case {
        float set;
        float kept;
    };
    for (Case c : {Case{150, 100}, Case{-5, 0}, Case{40, 40}, Case{100, 100}}) {
        skin.setBlendShapeWeight(1, c.set);
        EXPECT_EQ(skin.blendShapeWeight(1), c.kept) << "set to " << c.set;
    }
}

TEST_F(Hand, WeightsKeepTheirValuesThroughRefusalsAndAMeshChange) {
    int spread = skin.blendShapeIndex("Spread");
    ASSERT_EQ(spread, 1);
    skin.setBlendShapeWeight(0, 70);
    skin.setBlendShapeWeight(spread, 30);

    skin.setBlendShapeWeight(2, 50);
    EXPECT_TRUE(world.log().contains("no blend shape 2 (the mesh has 2"));
    EXPECT_EQ(skin.blendShapeWeights(), (std::vector<float>{70, 30}));

    skin.setMesh(meshWithShapes({"Curl"}));
    EXPECT_EQ(skin.blendShapeCount(), 1);
    EXPECT_EQ(skin.blendShapeWeight(0), 70) << "a shape the new mesh has keeps its weight";
    EXPECT_EQ(skin.blendShapeWeight(1), 0);
}
