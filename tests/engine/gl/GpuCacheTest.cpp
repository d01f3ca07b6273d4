// Vertex buffers go up once and again only when what they hold changed: a mesh
// when its revision moves on, a skinned renderer when its weights or its mesh
// change; bones moving re-upload nothing. The picture follows each upload.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/gl/OpenGLRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/StripMesh.h"
#include "tests/engine/gl/RenderFixture.h"

namespace {

class GpuCacheTest : public test::RenderFixture {};

// A unit quad whose blend shape "Squash" lowers its top edge by half its height.
std::shared_ptr<engine::Mesh> squashableQuad() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    mesh->triangles = {0, 2, 1, 1, 2, 3};
    mesh->blendShapes = {{"Squash", {{0, 0, 0}, {0, 0, 0}, {0, -0.5f, 0}, {0, -0.5f, 0}}}};
    return mesh;
}

constexpr std::array<int, 3> kMagenta{255, 0, 255};

}  // namespace

// A squashable quad above the centre, a box asset left of it and a skinned strip
// to the right; each step renders one frame and counts its vertex uploads.
TEST_F(GpuCacheTest, VertexBuffersGoUpOnlyWhenTheirContentChanged) {
    engine::SceneObject& hand = world.createObject("Hand");
    hand.transform().setPosition({0, 1.5f, 0});
    hand.transform().setLocalScale({2, 2, 2});
    std::shared_ptr<engine::Mesh> quad = squashableQuad();
    auto& squash = hand.addComponent<engine::SkinnedMeshRenderer>();
    squash.setMesh(quad);
    squash.setSharedMaterial(test::unlitMaterial({1, 0, 1}));
    engine::SceneObject& crate = world.createObject("Crate");
    crate.transform().setPosition({-2, 0, 0});
    std::shared_ptr<engine::Mesh> box = squashableQuad();
    crate.addComponent<engine::MeshRenderer>().setMesh(box);
    engine::SceneObject& strap = world.createObject("Strap");
    strap.transform().setPosition({2, -1, 0});
    engine::SceneObject& bone = world.createObject("Bone", &strap.transform());
    auto& strip = strap.addComponent<engine::SkinnedMeshRenderer>();
    strip.setMesh(engine::StripMesh::build(1, 1.0f, 0.4f));
    strip.setBones({bone});
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    const engine::Vec3 upperHalf{0, 2.0f, 0};

    struct Step {
        const char* what;
        std::function<void()> change;
        int uploads;
        std::array<int, 3> upperHalfSeen;
    };
    for (const Step& step : std::initializer_list<Step>{
             {"first frame: each mesh once", [] {}, 3, kMagenta},
             {"nothing changed", [] {}, 0, kMagenta},
             {"a weight changed", [&] { squash.setBlendShapeWeight(0, 100); }, 1,
              test::kBackgroundPixel},
             {"the same weight again", [&] { squash.setBlendShapeWeight(0, 100); }, 0,
              test::kBackgroundPixel},
             {"the skinned mesh edited: its shape flattened",
              [&] {
                  quad->blendShapes[0].deltas.assign(4, {});
                  quad->markChanged();
              },
              1, kMagenta},
             {"a plain mesh edited", [&] { box->markChanged(); }, 1, kMagenta},
             {"a bone moved",
              [&] {
                  bone.transform().setLocalEulerAngles({0, 0, 30});
              },
              0, kMagenta},
             {"a skinned renderer's mesh swapped", [&] { squash.setMesh(squashableQuad()); }, 1,
              test::kBackgroundPixel},
         }) {
        step.change();
        test::Frame frame = rig.render(world, renderer);
        EXPECT_EQ(renderer.vertexUploadsLastFrame(), step.uploads) << step.what;
        EXPECT_EQ(seenAt(frame, upperHalf), step.upperHalfSeen) << step.what;
    }
    expectNoErrors();
}
