/*
 * Checks how a skinned mesh renderer turns a mesh, blend shape weights and bones into drawn
 * positions. The Hand tests cover the weights alone, the Strip tests pose a small skeleton and
 * compare skinnedPositions() with places worked out by hand. Skin data is settled when the
 * renderer next reads the mesh, so tests that edit the skin arrays call markChanged() first and
 * then look at the result and the log.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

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
    // The range is 0 to 100: 150 is cut to 100 and -5 raised to 0, while 40 and the bound itself
    // pass unchanged.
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

    // Curl is shape 0 in both meshes and keeps 70. Spread is gone, and its old index now reads as
    // 0 rather than 30.
    skin.setMesh(meshWithShapes({"Curl"}));
    EXPECT_EQ(skin.blendShapeCount(), 1);
    EXPECT_EQ(skin.blendShapeWeight(0), 70) << "a shape the new mesh has keeps its weight";
    EXPECT_EQ(skin.blendShapeWeight(1), 0);
}

TEST_F(Hand, WeightsRevisionMovesOnlyWhenAWeightChanges) {
    int start = skin.weightsRevision();
    skin.setBlendShapeWeight(0, 40);
    skin.setBlendShapeWeight(0, 40);
    // 250 counts as a change because it is clamped to 100, which differs from 40; the 100 that
    // follows is then a repeat.
    skin.setBlendShapeWeight(0, 250);
    skin.setBlendShapeWeight(0, 100);
    EXPECT_EQ(skin.weightsRevision(), start + 2) << "40, then 100; repeats change nothing";
}

namespace {

using engine::Mat4;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

Mat4 shift(Vec3 by) {
    return Mat4::pose(by, Quat{}, Vec3::one());
}

// A strip along +x with three bones one unit apart (Bone2 under Bone1 under Bone0),
// its renderer placed and turned in the world so local and world space differ.
// Vertices: v0 on Bone0, v1 on Bone1, v2 at the same place split 50/50 between
// Bone0 and Bone1, v3 on Bone2.
struct Strip : ::testing::Test {
    engine::World world;
    Transform& body = world.createObject("Strip").transform();
    // bone() runs while the fixture is still being built, so world and each parent must be
    // declared above the bones that use them.
    Transform& bone0 = bone("Bone0", body, {0, 0, 0});
    Transform& bone1 = bone("Bone1", bone0, {1, 0, 0});
    Transform& bone2 = bone("Bone2", bone1, {1, 0, 0});
    SkinnedMeshRenderer& skin = body.object().addComponent<SkinnedMeshRenderer>();
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

    void SetUp() override {
        world.log().setStderr(false);
        world.log().setCapture(true);
        // The bones hang under body and move along with it, so the expected positions, given in
        // the strip's own space, do not depend on this placement.
        body.setPosition({3, 0, 5});
        body.setEulerAngles({0, 30, 0});
        mesh->positions = {{0, 0, 0}, {1.5f, 0, 0}, {1.5f, 0, 0}, {2.5f, 0, 0}};
        mesh->triangles = {0, 1, 3};
        mesh->boneIndices = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {2, 0, 0, 0}};
        mesh->boneWeights = {{1, 0, 0, 0}, {1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}};
        // Each bind pose undoes its bone's place along the strip. Bone2 rests at x = 1 + 1 = 2, so
        // its pose shifts by -2 and v3 at 2.5 becomes 0.5 in the space of Bone2.
        mesh->bindPoses = {shift({0, 0, 0}), shift({-1, 0, 0}), shift({-2, 0, 0})};
        skin.setMesh(mesh);
        skin.setBones({bone0.object(), bone1.object(), bone2.object()});
    }
    Transform& bone(const char* name, Transform& parent, Vec3 local) {
        Transform& t = world.createObject(name, &parent).transform();
        t.setLocalPosition(local);
        return t;
    }
    void expectVertices(const std::vector<Vec3>& expected) {
        std::vector<Vec3> drawn = skin.skinnedPositions();
        ASSERT_EQ(drawn.size(), expected.size());
        for (std::size_t v = 0; v < drawn.size(); ++v) {
            expectNear(drawn[v], expected[v], "vertex " + std::to_string(v));
        }
    }
};

}  // namespace

TEST_F(Strip, AnUntouchedSkeletonDrawsTheBindPose) {
    ASSERT_TRUE(skin.skinsWithBones());
    std::vector<Mat4> palette;
    // At rest each bone's place cancels its bind pose, leaving the identity. The body's own move
    // and turn must not show up, so the palette is relative to the renderer.
    skin.bonePalette(palette);
    ASSERT_EQ(palette.size(), 3u);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        for (std::size_t k = 0; k < 16; ++k) {
            EXPECT_NEAR(palette[i].m[k], Mat4{}.m[k], 1e-5f) << "bone " << i << ", element " << k;
        }
    }
    expectVertices(mesh->positions);
}

TEST_F(Strip, ATurnedBoneSwingsItsVerticesAndItsSubtree) {
    // A quarter turn to the right about y takes +x to -z (left-handed frame).
    bone1.setLocalEulerAngles({0, 90, 0});
    // v1 lies 0.5 beyond Bone1, which stands at x = 1, so the turn takes it to z = -0.5. v3 lies
    // 1.5 beyond Bone1, by way of Bone2, and lands at z = -1.5. v2 averages (1.5, 0, 0) and (1, 0,
    // -0.5).
    expectVertices({{0, 0, 0},
                    {1, 0, -0.5f},
                    {1.25f, 0, -0.25f},  // halfway between Bone0's place and Bone1's
                    {1, 0, -1.5f}});
}

TEST_F(Strip, ABoneScaledToZeroCollapsesItsVerticesOntoItsOrigin) {
    // v1 falls onto Bone1 at x = 1, and so does v3, because Bone2 inherits the zero scale. v2 goes
    // halfway, to (1.5 + 1) / 2 = 1.25.
    bone1.setLocalScale({0, 0, 0});
    expectVertices({{0, 0, 0}, {1, 0, 0}, {1.25f, 0, 0}, {1, 0, 0}});
}

TEST_F(Strip, BlendShapesBendTheMeshBeforeTheBonesDo) {
    mesh->blendShapes.push_back({"Stretch", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}}});
    // Full weight adds the whole offset, moving v3 from 2.5 to 3, which is 2 beyond Bone1; the
    // turn then takes it to z = -2. With the bones first, the stretch would stay along x and give
    // (1.5, 0, -1.5).
    skin.setBlendShapeWeight(0, SkinnedMeshRenderer::kFullWeight);
    bone1.setLocalEulerAngles({0, 90, 0});
    std::vector<Vec3> drawn = skin.skinnedPositions();
    expectNear(drawn[3], {1, 0, -2}, "the stretch turns with Bone1");
}

TEST_F(Strip, AMissingBoneKeepsItsBindPoseAndIsReportedOnce) {
    world.destroyImmediate(bone2.object());
    std::vector<Mat4> palette;
    skin.bonePalette(palette);
    // Asked twice, so that a report made on each call would show up as two lines.
    skin.bonePalette(palette);
    EXPECT_EQ(palette[2].m, Mat4{}.m);
    int lines = 0;
    for (const engine::LogEntry& entry : world.log().entries()) {
        lines += entry.message.find("bone 2 has no object") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(Strip, ASkinThatDisagreesWithItsVerticesIsDroppedAndTheMeshDrawsUnskinned) {
    struct Case {
        const char* what;
        std::function<void(Mesh&)> spoil;
        const char* logged;
    };
    // The negative index sits in a slot whose weight is 0 and still costs the skin: an index must
    // be in range even where it has no influence.
    const Case cases[] = {
        {"a bone past the bind poses", [](Mesh& m) { m.boneIndices[3][0] = 3; },
         "field 'boneIndices': vertex 3 names bone 3, outside the 3 bind poses"},
        {"a negative bone", [](Mesh& m) { m.boneIndices[1][2] = -1; },
         "field 'boneIndices': vertex 1 names bone -1"},
        {"weights for too few vertices", [](Mesh& m) { m.boneWeights.pop_back(); },
         "field 'boneWeights': 3 entries for 4 positions"},
        {"weights summing to 0",
         [](Mesh& m) {
             m.boneWeights[0] = {0, 0, 0, 0};
         },
         "field 'boneWeights': vertex 0 has weights that are negative or sum to 0"},
    };
    for (const Case& c : cases) {
        // Puts back the arrays the previous case spoiled. Clearing the log afterwards ensures that
        // a matching line comes from this case.
        SetUp();
        world.log().clearCapture();
        c.spoil(*mesh);
        mesh->markChanged();
        bone1.setLocalEulerAngles({0, 90, 0});
        EXPECT_FALSE(skin.skinsWithBones()) << c.what;
        EXPECT_TRUE(world.log().contains(c.logged)) << c.what;
        EXPECT_TRUE(world.log().contains("the mesh draws unskinned")) << c.what;
        expectVertices(mesh->positions);
        EXPECT_TRUE(mesh->problem().empty()) << c.what << ": the mesh itself still draws";
    }
}

TEST_F(Strip, WeightsThatDoNotSumToOneAreNormalisedOnce) {
    // The sum is 4, so 2 and 2 become 0.5 and 0.5, the split the fixture started with, and the
    // positions match those of the turned-bone test.
    mesh->boneWeights[2] = {2, 2, 0, 0};
    mesh->markChanged();
    // Read after markChanged(), so the increase checked below comes from the normalising alone.
    int revision = mesh->revision();
    bone1.setLocalEulerAngles({0, 90, 0});
    expectVertices({{0, 0, 0}, {1, 0, -0.5f}, {1.25f, 0, -0.25f}, {1, 0, -1.5f}});
    EXPECT_TRUE(world.log().contains("the weights of 1 vertices did not sum to 1; normalised"));
    EXPECT_GT(mesh->revision(), revision) << "the renderer uploads the normalised weights";
    world.log().clearCapture();
    skin.skinnedPositions();
    EXPECT_TRUE(world.log().entries().empty()) << "settled once per revision";
}
