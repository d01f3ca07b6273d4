/*
 * Drives a level slider through its two halves: splitting an amount into steps, which moves the
 * achieved level at once, and playing those steps frame by frame, which moves the bar, the labels
 * and the callback. Fill() joins them by queuing the steps and starting the first. The tests
 * therefore read the achieved fields straight after a call, but run frames before they read the
 * bar or the recorded level-ups. A probe subclass exposes the protected state, and the rig
 * supplies small round growth numbers. The final test repeats a fill on the shipped template.
 */
#include "game/ui/SliderController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "tests/game/ui/ShippedGame.h"

namespace {

// Opens the slider's run-time state to the tests.
class SliderProbe final : public game::SliderController {
    ENGINE_COMPONENT(SliderProbe)

  public:
    using SliderController::achievedLevel;
    using SliderController::achievedLevelMax;
    using SliderController::achievedPercentage;
    using SliderController::GetFillPercentages;
    using SliderController::isFilling;
    using SliderController::sliderLevel;
    using SliderController::sliderValues;
};

// A slider with the growth of the worked example: levels 0 to 3 need 10, 15, 22, 31.
struct SliderRig {
    engine::World world;
    engine::SceneObject& root = world.createObject("Hand Evolve Slider");
    SliderProbe* slider = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* current = nullptr;
    engine::Text* next = nullptr;
    engine::Text* maximum = nullptr;
    std::vector<int> levelUps;  // every level the callback was told of

    explicit SliderRig(int maxLevel = 5, std::vector<float> neededAmounts = {}) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        fill = &widget<engine::Image>("Fill");
        current = &widget<engine::Text>("Current");
        next = &widget<engine::Text>("Next");
        maximum = &widget<engine::Text>("Maximum");
        // Hidden from the start, so that finding it active later proves that the slider turned it
        // on.
        maximum->object().setActive(false);
        fill->setFillAmount(0.0f);

        root.setActive(false);  // fields first, then the creation step
        slider = &root.addComponent<SliderProbe>();
        slider->fillArea = fill;
        slider->currentLevelText = current;
        slider->nextLevelText = next;
        slider->maximumText = maximum;
        slider->neededAmounts = std::move(neededAmounts);
        slider->initialNeededAmount = 10;
        slider->increase = 5;
        slider->increseOfIncrease = 2;
        slider->maxLevel = maxLevel;
        root.setActive(true);
        world.runFrame();  // the first frame shows level 0
    }

    // The widgets are children of the slider's root, so hiding the root hides the whole slider.
    template <class W>
    W& widget(const char* name) {
        engine::SceneObject& o = world.createObject(name, &root.transform());
        o.addComponent<engine::UIRect>();
        return o.addComponent<W>();
    }

    // The callback holds the rig's address, so the rig must stay in place while fills are still
    // queued.
    game::SliderController::LevelAction record() {
        return [this](int level) { levelUps.push_back(level); };
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
};

TEST(SliderController, NeededAmountsTakeTheListThenTheFormulaCountedFromLevelZero) {
    struct Case {
        std::vector<float> list;
        std::vector<float> expected;  // levels 0, 1, 2, 3
    };
    // Each difference grows by 2: 10 + 5 = 15, 15 + 7 = 22, 22 + 9 = 31. With a list of two, level
    // 2 still gives 22, because the formula counts its steps from level 0 even where the list
    // replaced them.
    const Case cases[] = {
        {{}, {10, 15, 22, 31}},
        {{5, 7}, {5, 7, 22, 31}},  // past the list: the formula's own values, not 7 + growth
    };
    for (const Case& c : cases) {
        SliderRig rig(5, c.list);
        for (int level = 0; level < 4; ++level) {
            EXPECT_FLOAT_EQ(rig.slider->GetNeededAmount(level), c.expected[level])
                << "level " << level << ", list of " << c.list.size();
        }
    }
}

TEST(SliderController, SplittingAdvancesTheAchievedLevelAtOnce) {
    struct Case {
        const char* name;
        int maxLevel;
        float before;  // poured into a fresh slider first
        float amount;
        std::vector<float> steps;
        int level;
        float percentage;
        bool max;
    };
    // Steps are fractions of the level they fall in. In the worked example 30 - 10 - 15 leaves 5
    // of the 22 units of level 2. With 4 units already in, 6 more are 0.6 of level 0 and complete
    // it. With maxLevel 3 the last level is 2, so two full steps reach it and the rest of the 1000
    // is dropped.
    const Case cases[] = {
        {"worked example", 5, 0, 30, {1, 1, 5.0f / 22}, 2, 5.0f / 22, false},
        {"exactly one level", 5, 0, 10, {1}, 1, 0, false},
        {"the rest of a started level", 5, 4, 6, {0.6f}, 1, 0, false},
        {"nothing", 5, 0, 0, {}, 0, 0, false},
        {"a negative amount", 5, 0, -3, {}, 0, 0, false},
        {"past the last level", 3, 0, 1000, {1, 1}, 2, 0, true},
    };
    for (const Case& c : cases) {
        SliderRig rig(c.maxLevel);
        // Only the state this leaves matters; its steps are ignored. The zero used by most cases
        // leaves a fresh slider as it was.
        rig.slider->GetFillPercentages(c.before);
        const std::vector<float> steps = rig.slider->GetFillPercentages(c.amount);
        ASSERT_EQ(steps.size(), c.steps.size()) << c.name;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_FLOAT_EQ(steps[i], c.steps[i]) << c.name << ", step " << i;
        }
        EXPECT_EQ(rig.slider->achievedLevel, c.level) << c.name;
        EXPECT_FLOAT_EQ(rig.slider->achievedPercentage, c.percentage) << c.name;
        EXPECT_EQ(rig.slider->achievedLevelMax, c.max) << c.name;
    }
}

TEST(SliderController, TheWorkedExampleFillsTwiceWithLevelUpsThenPartly) {
    SliderRig rig;
    EXPECT_EQ(rig.current->text(), "1");
    EXPECT_EQ(rig.next->text(), "2");

    rig.slider->Fill(30, 1, rig.record());
    EXPECT_EQ(rig.slider->achievedLevel, 2);
    EXPECT_NEAR(rig.slider->achievedPercentage, 0.227f, 0.001f);
    // The first step plays; the others wait, sharing the second in proportion.
    ASSERT_EQ(rig.slider->sliderValues.size(), 2u);
    // The three steps add up to 1 + 1 + 0.227 = 2.227 levels, so a full step gets 1 / 2.227 =
    // 0.449 s and the partial one 0.227 / 2.227 = 0.102 s. The bar thus moves at one speed through
    // the whole fill.
    EXPECT_NEAR(rig.slider->sliderValues[0].duration, 0.449f, 0.001f);
    EXPECT_NEAR(rig.slider->sliderValues[1].duration, 0.102f, 0.001f);

    rig.frames(26);  // 0.449 s is just short of 27 frames at 60 frames a second
    EXPECT_TRUE(rig.levelUps.empty());
    rig.frames(1);
    EXPECT_EQ(rig.levelUps, std::vector<int>{1});
    EXPECT_EQ(rig.current->text(), "2");
    EXPECT_EQ(rig.next->text(), "3");

    rig.frames(27);
    EXPECT_EQ(rig.levelUps, (std::vector<int>{1, 2}));
    EXPECT_EQ(rig.current->text(), "3");
    EXPECT_EQ(rig.next->text(), "4");

    // The last step needs 0.102 x 60, a little over 6 frames. It completes no level, so the
    // callback must stay silent.
    rig.frames(10);
    EXPECT_EQ(rig.levelUps, (std::vector<int>{1, 2}));
    EXPECT_NEAR(rig.fill->fillAmount(), 5.0f / 22, 1e-5f);
    EXPECT_FALSE(rig.slider->isFilling);
}

TEST(SliderController, QueuedFillsPlayInOrderEachWithItsOwnCallback) {
    SliderRig rig;
    std::vector<std::string> calls;
    // The letter is captured by value because the parameter is gone by the time the callback runs;
    // the list is shared by reference so that the order across both fills shows.
    auto call = [&](char fill) {
        return [&calls, fill](int level) {
            std::string entry(1, fill);
            entry += std::to_string(level);
            calls.push_back(entry);
        };
    };
    rig.slider->Fill(10, 0.2f, call('A'));
    rig.slider->Fill(15, 0.2f, call('B'));
    // Each fill completes exactly one level, 10 units and then 15, so each is a single step of 0.2
    // s, or 12 frames.
    rig.frames(12);
    EXPECT_EQ(calls, std::vector<std::string>{"A1"});
    rig.frames(12);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B2"}));
}

TEST(SliderController, TimeZeroPlaysOneStepPerFrameAndStillReportsEachLevelUp) {
    SliderRig rig;
    rig.slider->Fill(30, 0, rig.record());
    rig.frames(1);
    EXPECT_EQ(rig.levelUps, std::vector<int>{1});
    rig.frames(1);
    EXPECT_EQ(rig.levelUps, (std::vector<int>{1, 2}));
    rig.frames(1);
    EXPECT_NEAR(rig.fill->fillAmount(), 5.0f / 22, 1e-5f);
    EXPECT_FALSE(rig.slider->isFilling);
}

TEST(SliderController, TheLastLevelDropsTheRestShowsTheMaximumAndIgnoresLaterFills) {
    // maxLevel 0 with three listed amounts becomes 4: levels 0 to 3, the last reached by
    // completing level 2.
    SliderRig rig(0, {1, 2, 3});
    // The listed levels take 1 + 2 + 3 = 6 units; the other 994 have nowhere to go. Three steps of
    // one frame each end within the five frames run.
    rig.slider->Fill(1000, 0, rig.record());
    rig.frames(5);
    EXPECT_EQ(rig.levelUps, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(rig.maximum->object().activeSelf());
    EXPECT_FLOAT_EQ(rig.fill->fillAmount(), 1.0f);
    EXPECT_EQ(rig.current->text(), "3");  // the pair shown before the last level stays
    EXPECT_EQ(rig.next->text(), "4");

    rig.slider->Fill(50, 0, rig.record());
    rig.frames(3);
    EXPECT_EQ(rig.levelUps.size(), 3u);
    EXPECT_TRUE(rig.slider->sliderValues.empty());
}

TEST(SliderController, ASliderHiddenMidFillResumesItsQueueWhenShownAgain) {
    SliderRig rig;
    rig.slider->Fill(30, 1, rig.record());
    rig.frames(10);
    rig.root.setActive(false);
    rig.frames(120);
    EXPECT_TRUE(rig.levelUps.empty());
    EXPECT_FLOAT_EQ(rig.fill->fillAmount(), 0.0f);  // back at the interrupted step's start

    rig.root.setActive(true);
    // The interrupted step plays again from its beginning, so the whole fill of about 61 frames is
    // still ahead; the 10 frames before hiding do not count.
    rig.frames(70);
    EXPECT_EQ(rig.levelUps, (std::vector<int>{1, 2}));
    EXPECT_NEAR(rig.fill->fillAmount(), 5.0f / 22, 1e-5f);
    EXPECT_FALSE(rig.slider->isFilling);
}

TEST(SliderController, AMissingFillAreaIsLoggedAndQueuesNothing) {
    SliderRig rig;
    rig.slider->fillArea = nullptr;
    rig.slider->Fill(30, 1, rig.record());
    EXPECT_TRUE(rig.world.log().contains("Fill area is null"));
    EXPECT_TRUE(rig.slider->sliderValues.empty());
    // The level is still 0, so the call gave up before splitting the amount. Otherwise the
    // achieved level would be ahead of a bar that never moved.
    EXPECT_EQ(rig.slider->achievedLevel, 0);
}

TEST(SliderController, TheShippedSliderFillsItsBarAndCountsItsLevels) {
    test::ShippedGame g;
    engine::SceneLoader loader(*g.assets);
    engine::SceneObject* slider = loader.loadTemplate(g.world, "templates/ui/slider.json");
    ASSERT_NE(slider, nullptr);
    engine::SceneObject& copy = g.world.instantiate(*slider);
    g.frames(1);
    std::vector<int> levelUps;
    // The shipped growth needs 10 units for level 0 and 15 for level 1, so 15 units make one full
    // step and 5 / 15 of the next. At time zero that is two frames.
    copy.getComponent<game::SliderController>()->Fill(15, 0, [&](int l) { levelUps.push_back(l); });
    g.frames(2);
    EXPECT_EQ(levelUps, std::vector<int>{1});
    auto text = [&](const char* path) {
        return copy.transform().find(path)->object().getComponent<engine::Text>()->text();
    };
    EXPECT_EQ(text("Current Level"), "2");
    EXPECT_EQ(text("Next Level"), "3");
    EXPECT_FLOAT_EQ(
        copy.transform().find("Fill")->object().getComponent<engine::Image>()->fillAmount(),
        5.0f / 15);
    EXPECT_FALSE(copy.transform().find("Maximum")->object().activeSelf());
}

}  // namespace
