#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "tests/support/FileWorld.h"

using engine::Color;
using engine::Material;

namespace {

// The render types registered, reading from this folder's files.
struct RenderFiles : ::testing::Test, test::FileWorld {
    RenderFiles() : FileWorld("tests/engine/render/files") {
        engine::addRenderTypes(components, assetTypes);
    }
};

}  // namespace

TEST_F(RenderFiles, SceneRenderersShareTheMaterialFileTheyName) {
    auto roots = loader.loadFile(world, "scenes/Boxes.json");
    ASSERT_TRUE(roots) << world.log().entries().back().message;
    auto* left = (*roots)[0]->getComponent<engine::MeshRenderer>();
    auto* right = (*roots)[1]->getComponent<engine::MeshRenderer>();
    auto* label = (*roots)[2]->getComponent<engine::TextMesh>();
    ASSERT_TRUE(left && right && label);

    std::shared_ptr<Material> gauge = assets.get<Material>("materials/Gauge.json", world.log());
    EXPECT_EQ(left->sharedMaterial(), gauge);
    EXPECT_EQ(right->sharedMaterial(), gauge);
    EXPECT_EQ(left->primitive(), engine::PrimitiveShape::Box);
    EXPECT_EQ(right->primitive(), engine::PrimitiveShape::Sphere);
    EXPECT_EQ(label->text(), "x2");
    EXPECT_EQ(label->alignment(), engine::TextAlignment::Right);

    EXPECT_EQ(gauge->shader, "Unlit");
    EXPECT_EQ(gauge->color, Color(1, 0.5f, 0));
    EXPECT_EQ(gauge->mainTextureScale, engine::Vec2(2, 1));
    EXPECT_EQ(gauge->mainTexture->shape, engine::TextureShape::Ring);
    EXPECT_EQ(gauge->properties.getFloat("_Arc1"), 0.25f);
    EXPECT_EQ(gauge->properties.getColor("_EmissionColor"), Color(0, 0, 1, 0.5f));
    EXPECT_EQ(gauge->properties.getTexture("_BaseMap"), gauge->mainTexture) << "one texture file";
}

TEST_F(RenderFiles, ABadPropertyIsRefusedWithItsFileFieldAndName) {
    EXPECT_EQ(assets.get<Material>("materials/Broken.json", world.log()), nullptr);
    const std::string& line = world.log().entries().back().message;
    EXPECT_NE(line.find("materials/Broken.json"), std::string::npos) << line;
    EXPECT_NE(line.find("field 'properties': property '_Arc1'"), std::string::npos) << line;
}
