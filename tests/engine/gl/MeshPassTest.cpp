// Skinned meshes deform on the GPU as the CPU reference (skinnedPositions) says:
// a strip whose end bone is turned a quarter is drawn bent, its blend shape
// applied before the bones, and nothing is left where the bind pose had it.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/gl/OpenGLRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/StripMesh.h"
#include "tests/engine/gl/RenderFixture.h"

namespace {

using engine::Vec3;

class MeshPassTest : public test::RenderFixture {};

constexpr std::array<int, 3> kMagenta{255, 0, 255};

Vec3 between(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// The middle of a strip row (its two vertices) in world space.
Vec3 rowCentre(const std::vector<Vec3>& vertices, int row, const engine::Transform& body) {
    return body.transformPoint(between(vertices[row * 2], vertices[row * 2 + 1], 0.5f));
}

}  // namespace

// Two bones 1.2 long up from below the centre; the end bone turned 90 degrees
// about z, and a blend shape lengthening the strip's end by half a bone.
TEST_F(MeshPassTest, ASkinnedStripIsDrawnWhereTheCpuReferencePutsIt) {
    engine::SceneObject& body = world.createObject("Strap");
    body.transform().setPosition({0, -1.2f, 0});
    engine::SceneObject& root = world.createObject("Bone0", &body.transform());
    engine::SceneObject& end = world.createObject("Bone1", &root.transform());
    end.transform().setLocalPosition({0, 1.2f, 0});
    std::shared_ptr<engine::Mesh> mesh = engine::StripMesh::build(2, 1.2f, 0.5f);
    std::vector<Vec3> longer(mesh->positions.size());
    longer[4] = longer[5] = {0, 0.6f, 0};
    mesh->blendShapes = {{"Longer", longer}};
    auto& skin = body.addComponent<engine::SkinnedMeshRenderer>();
    skin.setMesh(mesh);
    skin.setBones({root, end});
    skin.setSharedMaterial(test::unlitMaterial({1, 0, 1}));
    skin.setBlendShapeWeight(0, engine::SkinnedMeshRenderer::kFullWeight);
    end.transform().setLocalEulerAngles({0, 0, 90});
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    test::Frame frame = rig.render(world, renderer);

    const engine::Transform& t = body.transform();
    std::vector<Vec3> drawn = skin.skinnedPositions();
    ASSERT_EQ(drawn.size(), 6u);
    Vec3 bend = rowCentre(drawn, 1, t), tip = rowCentre(drawn, 2, t);
    ASSERT_GT(std::abs(tip.x - bend.x), 1.5f) << "the end bone swings the tip sideways";
    struct Case {
        const char* what;
        Vec3 point;
        bool strip;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"first segment, unmoved", between(rowCentre(drawn, 0, t), bend, 0.5f), true},
             {"bent segment's middle", between(bend, tip, 0.5f), true},
             {"lengthened tip", between(bend, tip, 0.9f), true},
             {"bind pose's end segment", rowCentre(mesh->positions, 2, t) + Vec3{0, -0.3f, 0},
              false},
         }) {
        if (c.strip) {
            EXPECT_EQ(seenAt(frame, c.point), kMagenta) << c.what;
        } else {
            EXPECT_EQ(seenAt(frame, c.point), test::kBackgroundPixel) << c.what;
        }
    }
    expectNoErrors();
}
