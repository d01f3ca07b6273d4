/*
 * Loads material, mesh and scene files from a test folder and checks what reaches the renderers,
 * or what the log says when something is wrong. Once the render types are registered, a test goes
 * through the scene loader, the asset library or both, and looks for messages in the log of the
 * same world. Problems come in two grades: a bad property or a bind pose of the wrong length
 * yields no asset at all, while skin data that disagrees with the mesh costs just the skin.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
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
        // Registered in the constructor, so the types are known before a test body loads its first
        // file.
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

    // Asked for after the scene has loaded, yet the same object must come back: the comparisons
    // below are by identity, so a second Material read from the same file would fail them.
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
    // The refusal is expected to be the newest entry, so nothing may be logged between it and this
    // read.
    const std::string& line = world.log().entries().back().message;
    EXPECT_NE(line.find("materials/Broken.json"), std::string::npos) << line;
    EXPECT_NE(line.find("field 'properties': property '_Arc1'"), std::string::npos) << line;
}

TEST_F(RenderFiles, AMeshFileCarriesItsSkinAndASkinThatDisagreesIsDroppedWithItsFieldNamed) {
    auto roots = loader.loadFile(world, "scenes/Straps.json");
    ASSERT_TRUE(roots) << world.log().entries().back().message;
    for (engine::SceneObject* root : *roots) {
        world.adopt(*root);
    }
    auto* good = (*roots)[0]->getComponent<engine::SkinnedMeshRenderer>();
    auto* badBone = (*roots)[1]->getComponent<engine::SkinnedMeshRenderer>();
    auto* shortWeights = (*roots)[2]->getComponent<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(good && badBone && shortWeights);

    ASSERT_TRUE(good->skinsWithBones());
    const engine::Mesh& strap = *good->mesh();
    EXPECT_EQ(strap.boneIndices[2], (std::array<int, 4>{1, 0, 0, 0}));
    EXPECT_EQ(strap.boneWeights[3], (std::array<float, 4>{1, 0, 0, 0})) << "normalised";
    // Row 1, column 3 is the y shift; with rows and columns swapped while reading, the -1 would
    // end up at (3, 1).
    EXPECT_EQ(strap.bindPoses[1].at(1, 3), -1.0f) << "column-major: the shift is the last column";
    engine::Transform* tip = (*roots)[0]->transform().find("Top/Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(good->bones()[1].get(), &tip->object());
    EXPECT_TRUE(world.log().contains(
        "Mesh 'meshes/Strap.json': field 'boneWeights': the weights of 2 vertices did not sum to "
        "1; normalised"));

    struct Case {
        engine::SkinnedMeshRenderer* renderer;
        const char* logged;
    };
    // Two bind poses allow bones 0 and 1, so index 2 is one too far; the other mesh lacks one
    // weight entry. Both renderers keep their mesh and their bone references.
    for (Case c : {Case{badBone,
                        "Mesh 'meshes/StrapBadBone.json': field 'boneIndices': vertex 3 "
                        "names bone 2, outside the 2 bind poses"},
                   Case{shortWeights,
                        "Mesh 'meshes/StrapShortWeights.json': field 'boneWeights': "
                        "3 entries for 4 positions"}}) {
        EXPECT_TRUE(world.log().contains(c.logged)) << c.logged;
        EXPECT_FALSE(c.renderer->skinsWithBones()) << c.logged;
        // The bone is turned first because a skeleton at rest could draw the same positions with
        // or without a skin. After a quarter turn about z, unchanged positions show that the bones
        // are ignored.
        c.renderer->bones()[1]->transform().setLocalEulerAngles({0, 0, 90});
        EXPECT_EQ(c.renderer->skinnedPositions(), c.renderer->mesh()->positions)
            << "drawn unskinned: " << c.logged;
    }
}

TEST_F(RenderFiles, ABindPoseOfTheWrongLengthRefusesTheMeshFile) {
    // No mesh comes back here, unlike the skin mismatches above: a bind pose needs the 16 numbers
    // of a 4x4 matrix. The item number in the message counts from 0.
    EXPECT_EQ(assets.get<engine::Mesh>("meshes/StrapShortBindPose.json", world.log()), nullptr);
    EXPECT_TRUE(
        world.log().contains("meshes/StrapShortBindPose.json: field 'bindPoses': item 0: "
                             "expected 16 numbers"))
        << world.log().entries().back().message;
}
