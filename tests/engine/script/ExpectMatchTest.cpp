/*
 * Feeds pairs of JSON texts to engine::expectMatches and checks the verdict. Numbers match within
 * a tolerance that grows with their size, an object needs just the keys the expected side names,
 * and arrays must have the same length.
 */
#include <gtest/gtest.h>

#include "engine/script/ExpectMatch.h"

TEST(ExpectMatch, ComparesNumbersLooselyAndObjectsOnTheNamedKeys) {
    struct Case {
        const char* expected;
        const char* actual;
        bool matches;
    };
    // A gap of 0.001 fails against 1, while the larger gap of 0.05 passes against 1000, where it
    // is 0.00005 of the value.
    const Case cases[] = {
        {"1", "1.00001", true},
        {"1", "1.001", false},
        {"1000", "1000.05", true},
        {"[0, 1, 60]", "[0, 1, 60, 0]", false},
        {R"({"position": [0, 1, 60]})", R"({"position": [0, 1, 59.99999], "scale": [1, 1, 1]})",
         true},
        {R"({"position": [0, 1, 60]})", R"({"scale": [1, 1, 1]})", false},
        {R"({"ref": "Hidden/Deep"})", R"({"ref": "Hidden"})", false},
        {"true", "1", false},
        {"null", "null", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::expectMatches(nlohmann::json::parse(c.expected),
                                        nlohmann::json::parse(c.actual)),
                  c.matches)
            << c.expected << " vs " << c.actual;
    }
}
