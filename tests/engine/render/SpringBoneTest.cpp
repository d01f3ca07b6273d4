/*
 * Runs a spring bone on small skeletons frame by frame and checks where the bones end up. The
 * Strap tests use bare transforms: the strap must lag behind its moving root, keep its bone
 * lengths and come to rest in its pose, with excluded bones left alone. The Belt tests put a
 * skinned strip on sprung bones and compare the drawn vertices with them. Both also use Cutter to
 * scale a bone to zero, which must hold while the spring keeps running.
 */
#include "engine/render/SpringBone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/StripMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using engine::SpringBone;
using engine::Transform;
using engine::Vec3;

namespace {

// Forces a bone's scale to 0 after every frame's updates, as a cut belt does.
class Cutter : public engine::Component {
    ENGINE_COMPONENT(Cutter)

  public:
    engine::Ref<engine::SceneObject> bone;

  protected:
    // Written after the frame's updates, the zero scale is what a test finds once runFrame()
    // returns.
    void onAfterFrame() override {
        if (bone) {
            bone->transform().setLocalScale({0, 0, 0});
        }
    }
};

void expectNear(Vec3 a, Vec3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A strap hanging two bones down from its root, and a rigid tag (with a pin under
// it) held out to the side and excluded from the spring.
struct Strap : ::testing::Test {
    engine::World world;
    Transform& root = world.createObject("Strap").transform();
    Transform& upper = child("Upper", root, {0, -1, 0});
    Transform& lower = child("Lower", upper, {0, -1, 0});
    Transform& tag = child("Tag", root, {1, 0, 0});
    Transform& pin = child("Pin", tag, {0, 0, 1});

    SpringBone* spring = nullptr;

    void SetUp() override {
        spring = &root.object().addComponent<SpringBone>();
        spring->excluded = {tag.object()};
        spring->reset();
    }
    void runFrames(int frames, Vec3 stepEachFrame = {}) {
        for (int frame = 0; frame < frames; ++frame) {
            // The root moves before the frame runs, so the spring meets the step in that same
            // frame. With the default step the root stands still, which lets the strap settle.
            root.setPosition(root.position() + stepEachFrame);
            world.runFrame();
        }
    }
    Transform& child(const char* name, Transform& parent, Vec3 local) {
        Transform& t = world.createObject(name, &parent).transform();
        t.setLocalPosition(local);
        return t;
    }
};

}  // namespace

TEST_F(Strap, BonesLagBehindAMovingRootAndSettleWhileExcludedOnesStayPosed) {
    for (int frame = 0; frame < 20; ++frame) {
        root.setPosition(root.position() + Vec3{0.05f, 0, 0});
        world.runFrame();
        EXPECT_NEAR(distance(upper.position(), root.position()), 1.0f, 1e-4f)
            << "bone lengths hold";
        EXPECT_NEAR(distance(lower.position(), upper.position()), 1.0f, 1e-4f);
        expectNear(tag.position(), root.position() + Vec3{1, 0, 0}, 1e-5f, "the tag rides along");
        EXPECT_EQ(tag.localPosition(), Vec3(1, 0, 0));
        EXPECT_EQ(pin.localPosition(), Vec3(0, 0, 1)) << "below an excluded bone nothing springs";
    }
    // The trail must exceed one step of 0.05, so a bone that is merely one frame late would not
    // pass.
    EXPECT_LT(upper.position().x, root.position().x - 0.05f) << "the upper bone trails the root";
    EXPECT_LT(lower.position().x, upper.position().x) << "the lower bone trails further";

    for (int frame = 0; frame < 600; ++frame) {
        world.runFrame();
    }
    expectNear(upper.position(), root.position() + Vec3{0, -1, 0}, 1e-3f, "upper settles");
    expectNear(lower.position(), root.position() + Vec3{0, -2, 0}, 1e-3f, "lower settles");
}

TEST_F(Strap, BonesTrailATurningRootAndSettleOnTheTurnedPose) {
    for (int frame = 1; frame <= 10; ++frame) {
        // Ten steps of 9 degrees end at 90, where the rest pose points along -z: upper one unit
        // out and lower two.
        root.setLocalEulerAngles({9.0f * static_cast<float>(frame), 0, 0});
        world.runFrame();
    }
    // A positive pitch tips the hanging strap from -y towards -z.
    EXPECT_GT(distance(lower.position(), root.position() + Vec3{0, 0, -2}), 0.05f)
        << "the strap is still swinging after the turn";
    runFrames(600);
    expectNear(upper.position(), root.position() + Vec3{0, 0, -1}, 1e-3f, "upper settles");
    expectNear(lower.position(), root.position() + Vec3{0, 0, -2}, 1e-3f, "lower settles");
}

TEST_F(Strap, ChangedExclusionsTakeEffectAndGiveBackThePose) {
    runFrames(20, {0.05f, 0, 0});
    ASSERT_NE(upper.localPosition(), Vec3(0, -1, 0)) << "the strap swings";

    spring->excluded = {tag.object(), upper.object()};
    // One frame is enough for the new list to count, without a call to reset(). Excluding upper
    // also stills lower, which is not in the list itself, and both are back at their posed local
    // positions.
    runFrames(1, {0.05f, 0, 0});
    EXPECT_EQ(upper.localPosition(), Vec3(0, -1, 0)) << "an excluded bone keeps its pose";
    EXPECT_EQ(lower.localPosition(), Vec3(0, -1, 0)) << "and so does its subtree";

    spring->excluded = {tag.object()};
    runFrames(20, {0.05f, 0, 0});
    ASSERT_NE(upper.localPosition(), Vec3(0, -1, 0)) << "included again, it swings again";
    // Called in mid-swing: the pose has to be the original one, not the bent shape of the moment.
    // The 600 frames that follow show that the spring still settles on that pose.
    spring->reset();
    EXPECT_EQ(upper.localPosition(), Vec3(0, -1, 0)) << "reset gives back the pose, not the swing";
    EXPECT_EQ(lower.localPosition(), Vec3(0, -1, 0));
    runFrames(600);
    expectNear(lower.position(), root.position() + Vec3{0, -2, 0}, 1e-3f, "the pose did not drift");
}

TEST_F(Strap, ABoneScaledToZeroAfterTheUpdatesCollapsesItsSubtreeUntilItGrowsBack) {
    auto& cutter = root.object().addComponent<Cutter>();
    cutter.bone = upper.object();
    for (int frame = 0; frame < 30; ++frame) {
        runFrames(1, {0.05f, 0, 0});
        // With upper scaled to 0, lower's offset of (0, -1, 0) is multiplied by 0, so both share
        // one world position while the stored local position stays intact.
        expectNear(lower.position(), upper.position(), 1e-6f, "the lower bone sits on the cut");
        EXPECT_EQ(lower.localPosition(), Vec3(0, -1, 0)) << "its pose is kept for later";
    }
    // The cutter is switched off first because it would otherwise set the scale back to 0 in the
    // next frame. It does not restore the scale it overwrote, so the test does.
    cutter.setEnabled(false);
    upper.setLocalScale({1, 1, 1});
    runFrames(600);
    expectNear(lower.position(), root.position() + Vec3{0, -2, 0}, 1e-3f, "the strap is whole");
}

namespace {

// An ammo belt: a skinned strip of five bones rising along +y, sprung from its root.
struct Belt : ::testing::Test {
    static constexpr int kBones = 5;
    static constexpr float kWidth = 0.2f;
    engine::World world;
    Transform& body = world.createObject("Belt").transform();
    std::vector<Transform*> bones;
    engine::SkinnedMeshRenderer* skin = nullptr;
    SpringBone* spring = nullptr;

    void SetUp() override {
        world.log().setStderr(false);
        world.log().setCapture(true);
        std::vector<engine::Ref<engine::SceneObject>> refs;
        Transform* parent = &body;
        for (int i = 0; i < kBones; ++i) {
            Transform& bone = world.createObject("Bone" + std::to_string(i), parent).transform();
            // Bone 0 sits on the body and each further bone one unit above its parent. This
            // matches the spacing of 1 passed to the strip builder, so that rows and bones
            // coincide.
            bone.setLocalPosition({0, i == 0 ? 0.0f : 1.0f, 0});
            bones.push_back(&bone);
            refs.emplace_back(bone.object());
            parent = &bone;
        }
        skin = &body.object().addComponent<engine::SkinnedMeshRenderer>();
        skin->setMesh(engine::StripMesh::build(kBones, 1.0f, kWidth));
        skin->setBones(refs);
        spring = &body.object().addComponent<SpringBone>();
    }
    void sway(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            body.setPosition(body.position() + Vec3{0.05f, 0, 0});
            world.runFrame();
        }
    }
    // Where a row of the strip should be drawn, in the belt's own space: on its bone.
    Vec3 rowOn(int bone, float up) const {
        return body.inverseTransformPoint(bones[bone]->transformPoint({0, up, 0}));
    }
};

}  // namespace

TEST_F(Belt, TheSkinFollowsTheSprungBones) {
    sway(15);
    ASSERT_GT(distance(bones[4]->position(), body.position() + Vec3{0, 4, 0}), 0.05f)
        << "the belt bends behind its root";
    std::vector<Vec3> drawn = skin->skinnedPositions();
    for (int row = 0; row <= kBones; ++row) {
        // Five bones carry six rows. Rows 0 to 4 lie on their bones' origins; row 5 has no bone of
        // its own and lies one unit up from bone 4.
        Vec3 centre = row < kBones ? rowOn(row, 0) : rowOn(kBones - 1, 1);
        for (int side = 0; side < 2; ++side) {
            // Side 0 is at -0.1 and side 1 at +0.1 along the belt's x. The offset is not turned
            // with the bone, so the check relies on the spring shifting bones without rotating
            // them.
            Vec3 expected = centre + Vec3{(static_cast<float>(side) - 0.5f) * kWidth, 0, 0};
            expectNear(drawn[static_cast<std::size_t>(row * 2 + side)], expected, 1e-4f,
                       ("row " + std::to_string(row)).c_str());
        }
    }
}

TEST_F(Belt, ACutBeltEndsAtItsCutBoneWhileTheRestStillSways) {
    sway(5);
    // The bone leaves the spring before it is cut, which keeps it and the bones above it at their
    // posed local positions.
    spring->excluded = {bones[2]->object()};
    body.object().addComponent<Cutter>().bone = bones[2]->object();
    sway(10);
    EXPECT_GT(distance(bones[1]->position(), body.position() + Vec3{0, 1, 0}), 0.01f)
        << "the bone before the cut still sways";
    std::vector<Vec3> drawn = skin->skinnedPositions();
    Vec3 cut = rowOn(2, 0);
    // Row 2 starts at vertex 2 * 2 = 4. From there on the vertices fall onto the cut, because
    // bones 3 and 4 inherit bone 2's zero scale.
    for (std::size_t v = 4; v < drawn.size(); ++v) {
        expectNear(drawn[v], cut, 1e-5f, ("vertex " + std::to_string(v)).c_str());
    }
    // Vertex 2 is the first of row 1, half the width of 0.2 towards -x: the row before the cut
    // keeps its width.
    expectNear(drawn[2], rowOn(1, 0) - Vec3{kWidth / 2, 0, 0}, 1e-4f, "row 1 is on its bone");
}
