/*
 * Puts a gate under a layer that hides its kind and amount, then removes the layer with hits. Each
 * hit on a covered gate uses up one layer step, whatever its strength, and leaves the amount
 * alone; the last step reveals the ordinary face. Until then the gate refuses to be taken. The
 * slider, when switched on, follows the steps with a short animation and is hidden after it is
 * full, so its checks run frames first.
 */
#include "game/runner/gate/LayerGateController2.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/runner/gate/GateBuffType.h"
#include "tests/game/runner/gate/GateRig.h"

using game::LayerGateController2;

namespace {

// A covered gate of +4 Power under `steps` layer steps, with its layer model and a
// shown slider holder whose fill starts at 0 (used when `sliderOn`).
struct CoveredGate {
    // Held by reference, so the rig must be declared before the covered gate and outlive it.
    test::GateRig& rig;
    // The layer has materials of its own, so comparing pointers tells the covered look from the
    // positive and negative ones.
    std::shared_ptr<engine::Material> layerMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> layerGradient = std::make_shared<engine::Material>();
    engine::SceneObject* layer = nullptr;
    engine::SceneObject* holder = nullptr;
    engine::Image* bar = nullptr;
    test::BuiltGate<LayerGateController2> g;

    CoveredGate(test::GateRig& r, float steps, bool sliderOn) : rig(r) {
        // The rig calls this before it activates the gate, so the layer and slider are linked by
        // the time the gate is created. They are children of the gate's object, and the pointers
        // to them are kept here for the checks.
        g = rig.gate<LayerGateController2>("Covered Gate", [&](LayerGateController2& gate) {
            engine::SceneObject& gateObject = gate.object();
            layer = &rig.world.createObject("Layer", &gateObject.transform());
            layer->addComponent<engine::MeshRenderer>();
            holder = &rig.world.createObject("Slider", &gateObject.transform());
            engine::SceneObject& fill = rig.world.createObject("Fill", &holder->transform());
            fill.addComponent<engine::UIRect>();
            bar = &fill.addComponent<engine::Image>();
            bar->setFillAmount(0.0f);
            gate.BuffAmount = 4.0f;
            gate.currentGateBuffType = game::GateBuffType::Power;
            gate.layerMaterial = layerMaterial;
            gate.layerGradientMaterial = layerGradient;
            gate.layerModel = layer;
            gate.layerStepCount = steps;
            gate.isSliderActive = sliderOn;
            gate.sliderParent = holder;
            gate.slider = bar;
        });
    }
    LayerGateController2& gate() { return *g.gate; }
};

}  // namespace

// With 3 steps, each hit moves the bar by a third. The first two hits carry a strength of 5, yet
// the amount stays at 4 and the text stays masked.
TEST(LayerGateController2, ThreeHitsShootTheLayerAwayStepByStepAlongTheSlider) {
    test::GateRig rig;
    CoveredGate c(rig, 3.0f, true);
    rig.seconds(0.3f);
    EXPECT_EQ(c.g.text->text(), "??\n?????");
    EXPECT_TRUE(c.layer->activeSelf());
    EXPECT_FALSE(c.g.positive->activeSelf());
    EXPECT_FALSE(c.g.negative->activeSelf());
    EXPECT_EQ(c.g.strip->sharedMaterial(), c.layerGradient);
    EXPECT_EQ(c.layer->getComponent<engine::MeshRenderer>()->sharedMaterial(), c.layerMaterial);
    EXPECT_TRUE(c.holder->activeSelf());
    EXPECT_FLOAT_EQ(c.bar->fillAmount(), 0.0f);

    // Only the first two thirds are looped over, because the third hit opens the gate and has
    // different results.
    const float shownThirds[] = {1.0f / 3.0f, 2.0f / 3.0f};
    for (const float third : shownThirds) {
        SCOPED_TRACE(third);
        c.gate().BuffGateAmount(5.0f);
        rig.frames(3);  // 0.05 s: the bounce's peak
        EXPECT_GT(c.g.object->transform().localScale().x, 1.05f);
        rig.seconds(0.3f);
        EXPECT_NEAR(c.bar->fillAmount(), third, 1e-5f);
        EXPECT_TRUE(c.holder->activeSelf());
        EXPECT_EQ(c.g.text->text(), "??\n?????");
        EXPECT_FLOAT_EQ(c.gate().GetBuffAmount(), 4.0f);
    }

    // The last step opens the gate within the call: text, layer, face and strip are checked before
    // any frame runs. This hit is spent on the layer, so the text shows the original +4.
    c.gate().BuffGateAmount(5.0f);
    EXPECT_EQ(c.g.text->text(), "+4\nPower");
    EXPECT_FALSE(c.layer->activeSelf());
    EXPECT_TRUE(c.g.positive->activeSelf());
    EXPECT_EQ(c.g.strip->sharedMaterial(), rig.positiveGradient);
    // The bar needs these frames to reach 1, and its holder is hidden only after that.
    rig.seconds(0.3f);
    EXPECT_FLOAT_EQ(c.bar->fillAmount(), 1.0f);
    EXPECT_FALSE(c.holder->activeSelf());

    // Open now: every hit adds exactly one, whatever the gun's damage.
    c.gate().BuffGateAmount(5.0f);
    EXPECT_FLOAT_EQ(c.gate().GetBuffAmount(), 5.0f);
    EXPECT_EQ(c.g.text->text(), "+5\nPower");
    EXPECT_FALSE(c.holder->activeSelf());
}

// The steps are counted without the slider too: two hits still open the gate, while the bar keeps
// the 0 it was given.
TEST(LayerGateController2, WithTheSliderOffItsHolderIsHiddenAtCreationAndStaysHidden) {
    test::GateRig rig;
    CoveredGate c(rig, 2.0f, false);
    EXPECT_FALSE(c.holder->activeSelf());  // shown in the scene; the gate hid it
    c.g.gate->BuffGateAmount(1.0f);
    EXPECT_FALSE(c.holder->activeSelf());
    c.g.gate->BuffGateAmount(1.0f);
    rig.seconds(0.3f);
    EXPECT_FALSE(c.holder->activeSelf());
    EXPECT_FLOAT_EQ(c.bar->fillAmount(), 0.0f);
    EXPECT_EQ(c.g.text->text(), "+4\nPower");
}

TEST(LayerGateController2, ACoveredGateRefusesToBeTakenAndStaysOnTheTrack) {
    test::GateRig rig;
    CoveredGate c(rig, 1.0f, true);
    const engine::Ref<engine::SceneObject> gateRef = c.g.object;
    // The player reads kind and amount first, then asks the gate to deactivate.
    EXPECT_FLOAT_EQ(c.gate().GetBuffAmount(), 4.0f);
    c.gate().DeactivateGate(true);
    // The whole message is compared, so the space at its end matters.
    EXPECT_TRUE(rig.logged("gate layer is active so gate could not be collected "));
    EXPECT_FALSE(c.gate().IsDeactivated());
    EXPECT_TRUE(c.g.collider->enabled());
    EXPECT_EQ(rig.positiveSound->plays, 0);
    EXPECT_EQ(rig.mediumVibrations(), 0);
    // Longer than the 0.45 s in which a taken gate folds away and is destroyed, so a gate that had
    // begun to fold would be gone by now.
    rig.seconds(0.5f);
    EXPECT_TRUE(gateRef);
    EXPECT_EQ(c.g.text->text(), "??\n?????");

    c.gate().BuffGateAmount(5.0f);  // the one step of cover
    // The earlier refusal leaves no trace: once the cover is off, the same call takes the gate at
    // once, with its effects.
    c.gate().DeactivateGate(true);
    EXPECT_TRUE(c.gate().IsDeactivated());
    EXPECT_EQ(rig.positiveSound->plays, 1);
    rig.seconds(0.5f);
    EXPECT_FALSE(gateRef);
}

// A count of 0 acts as 1, so a single hit opens the gate and fills the bar completely.
TEST(LayerGateController2, FewerThanOneLayerStepIsReportedAndTakenAsOne) {
    test::GateRig rig;
    CoveredGate c(rig, 0.0f, true);
    EXPECT_TRUE(rig.world.log().contains("layerStepCount must be at least 1"));
    EXPECT_EQ(c.g.text->text(), "??\n?????");
    c.gate().BuffGateAmount(1.0f);
    rig.seconds(0.3f);
    EXPECT_EQ(c.g.text->text(), "+4\nPower");
    EXPECT_FLOAT_EQ(c.bar->fillAmount(), 1.0f);
    EXPECT_FALSE(c.holder->activeSelf());
}
