/*
 * Checks the two stages a requested safe area goes through: parse() turns text into a rectangle or
 * refuses it, and fits() tests a rectangle against a screen size. Both explain a refusal in the
 * string passed to them, and the tests look for fixed phrases in it rather than the full wording.
 */
#include "engine/screen/SafeAreaRequest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(SafeAreaRequest, ReadsFourWholeNumbersAndRefusesAnythingElse) {
    struct Case {
        const char* text;
        std::optional<engine::PixelRect> area;  // nothing: refused
        const char* problem;                    // part of the refusal's words
    };
    // The order is x, y, width, height. The form is strict: spaces, signs, fractions, a trailing
    // comma and a missing or extra number are refused, and so is a number too large to hold,
    // rather than being cut or wrapped. Zero is fine for x and y but not for width or height.
    const Case cases[] = {
        {"0,0,1080,1800", engine::PixelRect{0, 0, 1080, 1800}, ""},
        {"12,30,500,900", engine::PixelRect{12, 30, 500, 900}, ""},
        {"0,0,1080", std::nullopt, "four whole numbers"},
        {"0,0,1080,1800,5", std::nullopt, "four whole numbers"},
        {"0,0,1080,", std::nullopt, "four whole numbers"},
        {"", std::nullopt, "four whole numbers"},
        {"0,0,10.5,1800", std::nullopt, "four whole numbers"},
        {"0, 0,1080,1800", std::nullopt, "four whole numbers"},
        {"-10,0,1080,1800", std::nullopt, "four whole numbers"},
        {"0,0,-1080,1800", std::nullopt, "four whole numbers"},
        {"0,0,99999999999999999999,1", std::nullopt, "four whole numbers"},
        {"a,b,c,d", std::nullopt, "four whole numbers"},
        {"0,0,0,1800", std::nullopt, "width and height above 0"},
        {"0,0,1080,0", std::nullopt, "width and height above 0"},
    };
    for (const Case& c : cases) {
        std::string problem;
        std::optional<engine::PixelRect> area = engine::SafeAreaRequest::parse(c.text, problem);
        EXPECT_EQ(area, c.area) << c.text;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
        if (!c.area) {
            EXPECT_NE(problem.find(std::string("'") + c.text + "'"), std::string::npos)
                << "the refusal shows what it got: " << problem;
        }
    }
}

TEST(SafeAreaRequest, FitsOnlyInsideTheScreen) {
    struct Case {
        engine::PixelRect area;
        bool fits;
    };
    // Touching the edge still fits: 100 + 980 = 1080 and 120 + 1800 = 1920. The offset counts as
    // well as the size: 1 + 1920 is one row too many, and 540 + 600 = 1140 is too wide although
    // 600 alone is not.
    const Case cases[] = {
        {{0, 0, 1080, 1920}, true},  {{0, 0, 1080, 1800}, true},  {{100, 120, 980, 1800}, true},
        {{0, 0, 1081, 1920}, false}, {{0, 1, 1080, 1920}, false}, {{540, 0, 600, 900}, false},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(engine::SafeAreaRequest::fits(c.area, 1080, 1920, problem), c.fits)
            << c.area.x << "," << c.area.y << "," << c.area.width << "," << c.area.height;
        if (!c.fits) {
            EXPECT_NE(problem.find("does not fit the 1080 x 1920 screen"), std::string::npos)
                << problem;
        }
    }
}
