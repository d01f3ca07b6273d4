/*
 * Checks three ways of turning a float into text by running tables of numbers against their exact
 * expected strings: a compact form with K, M and B, a general form and a whole-number form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/helper/MorrowExtensions.h"

using game::MW_ConvertNumberToString;
using game::MW_ToText;
using game::MW_ToTextF0;

namespace {

struct Case {
    float number;
    const char* text;
};

TEST(NumberText, CompactFormat) {
    // The suffix is chosen before rounding, so 999999.9 stays in thousands and becomes 1000K, not
    // 1M. Negative numbers get no suffix, -0.04 loses its sign, and B is the largest suffix, so
    // 1.5e12 reads 1500B.
    const std::vector<Case> cases = {
        {0.0f, "0"},
        {999.0f, "999"},
        {999.5f, "999.5"},  // rounds to 1000, which is not approximately 999.5
        {12.5f, "12.5"},
        {12.04f, "12.0"},
        {0.5f, "0.5"},
        {-0.04f, "0.0"},
        {-1500.0f, "-1500"},
        {-2500.0f, "-2500"},
        {1000.0f, "1K"},
        {1250.0f, "1.3K"},  // halves away from zero, from the shortest form 1.25
        {1500.0f, "1.5K"},
        {10000.0f, "10K"},
        {999999.9f, "1000K"},
        {2000000.0f, "2M"},
        {2345678.0f, "2.3M"},
        {1000000000.0f, "1B"},
        {1.5e12f, "1500B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MW_ConvertNumberToString(c.number), c.text) << "number " << c.number;
        EXPECT_EQ(MW_ConvertNumberToString(c.number, true), c.text) << "isUI, number " << c.number;
    }
}

TEST(NumberText, DefaultTextFormHasSevenSignificantDigitsAndNoTrailingZeros) {
    // Repeated adding lets float errors gather, and the text must still read 12.
    float tenCoins = 0.0f;
    for (int i = 0; i < 10; ++i) {
        tenCoins += 1.2f;
    }
    // Seven digits stay plain, but the eight of 12345678 force an exponent. On the small side
    // 0.0001 is plain and 0.00001 is not.
    const std::vector<Case> cases = {
        {1.2f * 3.0f, "3.6"},
        {tenCoins, "12"},
        {1.2f, "1.2"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {1048575.9f, "1048576"},
        {1048576.5f, "1048577"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1e20f, "1E+20"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {std::nanf(""), "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MW_ToText(c.number), c.text) << "number " << c.number;
    }
}

TEST(NumberText, WholeNumberFormRoundsHalvesAwayFromZero) {
    // 0.49999997 is the float just below 0.5: adding 0.5 in float gives 1, so rounding that way
    // would fail. 1e10 does not fit in 32 bits.
    const std::vector<Case> cases = {
        {2.5f, "3"},  {-2.5f, "-3"},      {0.5f, "1"},    {0.49999997f, "0"},
        {-0.4f, "0"}, {1.2f * 3.0f, "4"}, {99.5f, "100"}, {1e10f, "10000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MW_ToTextF0(c.number), c.text) << "number " << c.number;
    }
}

}  // namespace
