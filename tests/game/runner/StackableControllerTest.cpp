/*
 * Checks how a stackable counts hits and shows them through its number, its slider and a bounce in
 * scale. Each case builds a rig whose constructor wires the parts and runs the first frame, then
 * calls Stack and advances the world by frames. Count and number are read right after a hit,
 * whereas fill and scale are tweened and need frames to pass first.
 */
#include "game/runner/StackableController.h"

#include <gtest/gtest.h>

#include "engine/render/TextMesh.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

using game::StackableController;

namespace {

// A stackable with a slider (an image under its holder) and a number; its first
// frame runs in the constructor.
struct StackRig {
    // Declared first because the references below are initialised from it in declaration order.
    engine::World world;
    engine::SceneObject& counter = world.createObject("Counter");
    engine::SceneObject& sliderHolder = world.createObject("Slider", &counter.transform());
    engine::SceneObject& textHolder = world.createObject("Number", &counter.transform());
    StackableController& stack = counter.addComponent<StackableController>();

    StackRig(bool sliderActive, bool textActive, float max) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        // The settings and holders must be in place before the first frame, which hides the
        // holders of unused parts.
        stack.isSliderActive = sliderActive;
        stack.isTextActive = textActive;
        stack.maxStackCount = max;
        stack.sliderParent = &sliderHolder;
        stack.textParent = &textHolder;
        stack.slider =
            &world.createObject("Fill", &sliderHolder.transform()).addComponent<engine::Image>();
        stack.slider->setFillAmount(0.0f);
        stack.text = &textHolder.addComponent<engine::TextMesh>();
        world.runFrame();
    }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so 0.3 s gives 18 frames even if the float
        // product falls just under 18.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) {
            world.runFrame();
        }
    }
};

}  // namespace

TEST(StackableController, FillsAFifthPerHitHidesItsSliderWhenFullAndThenIgnoresHits) {
    StackRig rig(true, true, 5.0f);
    for (int hit = 1; hit <= 5; ++hit) {
        SCOPED_TRACE(hit);
        rig.stack.Stack(1.0f);
        EXPECT_EQ(rig.stack.text->text(), std::to_string(hit) + "/5");
        EXPECT_TRUE(rig.sliderHolder.activeSelf());  // hidden only once the tween ends
        rig.seconds(StackableController::kSliderDuration);
        EXPECT_FLOAT_EQ(rig.stack.slider->fillAmount(), hit / 5.0f);
    }
    EXPECT_FALSE(rig.sliderHolder.activeSelf());

    rig.stack.Stack(1.0f);
    EXPECT_FLOAT_EQ(rig.stack.currentStackCount, 5.0f);
    EXPECT_EQ(rig.stack.text->text(), "5/5");
}

// An untouched crate beside the numbered blocks read "0" at full size, like a block
// that failed to shrink away: it shows its count out of its maximum from the start.
TEST(StackableController, AnUntouchedCrateReadsItsCountOutOfItsMaximumNotABareZero) {
    StackRig rig(true, true, 5.0f);
    EXPECT_EQ(rig.stack.text->text(), "0/5");
    rig.seconds(1.0f);
    EXPECT_EQ(rig.stack.text->text(), "0/5");
}

// A hit is refused only if the count has already reached the maximum: 1.5 is below 2.5, so the
// second hit lands and gives 3. The fill still ends at 1, not 3 / 2.5 = 1.2, and the third hit
// leaves the count at 3.
TEST(StackableController, TheLastStepMayPassTheMaximumAndTheCountShowsAsAFloat) {
    StackRig rig(true, true, 2.5f);
    rig.stack.Stack(1.5f);
    EXPECT_EQ(rig.stack.text->text(), "1.5/2.5");
    rig.stack.Stack(1.5f);
    EXPECT_EQ(rig.stack.text->text(), "3/2.5");
    rig.seconds(StackableController::kSliderDuration);
    EXPECT_FLOAT_EQ(rig.stack.slider->fillAmount(), 1.0f);
    EXPECT_FALSE(rig.sliderHolder.activeSelf());
    rig.stack.Stack(1.0f);
    EXPECT_FLOAT_EQ(rig.stack.currentStackCount, 3.0f);
}

// Switching off both displays does not stop the counting: the hit still raises the count to 1.
TEST(StackableController, UnusedPartsAreHiddenOnTheFirstFrameAndNeverWritten) {
    StackRig rig(false, false, 5.0f);
    EXPECT_FALSE(rig.sliderHolder.activeSelf());
    EXPECT_FALSE(rig.textHolder.activeSelf());
    rig.stack.Stack(1.0f);
    rig.seconds(0.3f);
    EXPECT_FLOAT_EQ(rig.stack.slider->fillAmount(), 0.0f);
    EXPECT_EQ(rig.stack.text->text(), "");
    EXPECT_FLOAT_EQ(rig.stack.currentStackCount, 1.0f);
}

TEST(StackableController, EachHitBouncesFromTheScaleTakenOnTheFirstFrame) {
    StackRig rig(false, false, 5.0f);
    // Set after the constructor's frame took scale 1, so the bounce must ignore this 2: it peaks
    // at 1.1 halfway and settles at 1.
    rig.counter.transform().setLocalScale({2.0f, 2.0f, 2.0f});
    rig.stack.Stack(1.0f);
    rig.seconds(StackableController::kBounceDuration / 2.0f);
    EXPECT_NEAR(rig.counter.transform().localScale().x, 1.1f, 1e-4f);
    // Half the bounce has already run, so a further full duration carries it past its end.
    rig.seconds(StackableController::kBounceDuration);
    EXPECT_FLOAT_EQ(rig.counter.transform().localScale().x, 1.0f);
}
