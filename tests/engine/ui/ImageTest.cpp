/*
 * Sets a series of fill amounts on one horizontally filled image and expects each to read back
 * clamped to the range 0 to 1.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UIRig.h"

TEST(UIImage, FillAmountIsKeptWithinZeroAndOne) {
    struct Case {
        float set;
        float kept;
    };
    // NaN fails every comparison, so a clamp must handle it deliberately; here it becomes 0.
    const Case cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {7, 1}, {std::nanf(""), 0}};
    test::UIRig rig;
    auto& bar = rig.rect("Progress", {0, 0}, {500, 40}).object().addComponent<engine::Image>();
    bar.setFillMethod(engine::FillMethod::Horizontal);
    for (const Case& c : cases) {
        bar.setFillAmount(c.set);
        EXPECT_EQ(bar.fillAmount(), c.kept) << "set " << c.set;
    }
}
