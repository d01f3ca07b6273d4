/*
 * Drives a gate built by the shared layer-gate rig through creation and damage, then reads
 * blend-shape weights and active flags back. The fixture hands the controller its meshes inside
 * the rig's setup callback and keeps raw pointers to the same objects, so a test can watch what
 * the gate does to them. Damage enters through LayerGateGetDamage, and rig.seconds runs the frames
 * in which the sheets deflate, while hiding a sheet needs no frame to pass.
 */
#include "game/gameplay/gates/PlasticGateController.h"

#include <gtest/gtest.h>

#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/game/gameplay/gates/LayerGateRig.h"

namespace {

using game::PlasticGateController;

// A plastic gate whose meshes start at blend-shape weights 100 (gate mesh), 80
// (gradient), 40 and 100 (inner sheets): the first inner sheet is lower than the
// gate mesh and goes flat before the gate opens.
struct PlasticGate {
    engine::SceneObject* outer = nullptr;
    engine::SkinnedMeshRenderer* mesh = nullptr;
    engine::SkinnedMeshRenderer* gradient = nullptr;
    engine::SkinnedMeshRenderer* inner2 = nullptr;
    engine::SkinnedMeshRenderer* inner3 = nullptr;
    test::BuiltLayerGate<PlasticGateController> g;

    // The weights have to be set inside this callback, because the controller records them as its
    // first values during creation.
    explicit PlasticGate(test::LayerGateRig& rig) {
        g = rig.layerGate<PlasticGateController>(
            "PlasticGate", 2.0f, [&](PlasticGateController& gate, engine::SceneObject& cover) {
                outer = &rig.world.createObject("Plastic 1", &cover.transform());
                mesh = &sheet(rig, cover, "Gate Mesh", 100.0f);
                gradient = &sheet(rig, cover, "Gate Gradient", 80.0f);
                inner2 = &sheet(rig, cover, "Plastic 2", 40.0f);
                inner3 = &sheet(rig, cover, "Plastic 3", 100.0f);
                gate.GateMesh = mesh;
                gate.GateGradient = gradient;
                gate.plastic1 = outer;
                gate.plastic2 = inner2;
                gate.plastic3 = inner3;
            });
    }

    static engine::SkinnedMeshRenderer& sheet(test::LayerGateRig& rig, engine::SceneObject& cover,
                                              const char* name, float weight) {
        auto& skin = rig.world.createObject(name, &cover.transform())
                         .addComponent<engine::SkinnedMeshRenderer>();
        skin.setBlendShapeWeight(0, weight);
        return skin;
    }
};

}  // namespace

TEST(PlasticGateController, ItsCreationCapturesTheFirstValuesInPlaceOfTheBaseGates) {
    test::LayerGateRig rig;
    PlasticGate p(rig);
    const PlasticGateController& gate = *p.g.gate;
    EXPECT_FLOAT_EQ(gate.gateMeshBlendShapeFirstValue, 100.0f);
    EXPECT_FLOAT_EQ(gate.gateGradientBlendShapeFirstValue, 80.0f);
    EXPECT_FLOAT_EQ(gate.plastic2BlendShapeFirstValue, 40.0f);
    EXPECT_FLOAT_EQ(gate.plastic3BlendShapeFirstValue, 100.0f);
    EXPECT_EQ(p.g.text->text(), "") << "the base creation step writes the face text";
}

TEST(PlasticGateController, TheFirstHitStripsTheOuterSheetHoweverSmall) {
    test::LayerGateRig rig;
    PlasticGate p(rig);
    // No frame runs after the hit, so the outer sheet must be off by the time the call returns.
    p.g.gate->LayerGateGetDamage(0.01f);
    EXPECT_FALSE(p.outer->activeSelf());
}

TEST(PlasticGateController, HitsDeflateAtTheGateMeshesRateAndHideAFlatSheetNextHit) {
    test::LayerGateRig rig;
    PlasticGate p(rig);
    // Damage 5 takes half of the gate mesh's weight, 100 to 50 in half a second, and the gradient
    // falls by the same share, 80 to 40. The third sheet loses the gate mesh's 50 points.
    p.g.gate->LayerGateGetDamage(5.0f);
    rig.seconds(0.5f);
    EXPECT_FLOAT_EQ(p.mesh->blendShapeWeight(0), 50.0f);
    EXPECT_FLOAT_EQ(p.gradient->blendShapeWeight(0), 40.0f);
    EXPECT_FLOAT_EQ(p.inner2->blendShapeWeight(0), 0.0f) << "40 - 100 x 0.5 stops at 0";
    EXPECT_FLOAT_EQ(p.inner3->blendShapeWeight(0), 50.0f);
    // A sheet that reaches 0 stays active until the next hit looks at it.
    EXPECT_TRUE(p.inner2->object().activeSelf());
    p.g.gate->LayerGateGetDamage(2.0f);
    EXPECT_FALSE(p.inner2->object().activeSelf());
    EXPECT_TRUE(p.inner3->object().activeSelf());
    rig.seconds(0.5f);
    // Damage 2 takes another 20 points, so both meshes go from 50 to 30.
    EXPECT_FLOAT_EQ(p.mesh->blendShapeWeight(0), 30.0f);
    EXPECT_FLOAT_EQ(p.inner3->blendShapeWeight(0), 30.0f);
}
