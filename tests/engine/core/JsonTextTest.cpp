/*
 * Checks which JSON texts are read, which are refused and with what message, and how a value is
 * shortened for display. A table drives the reading test, with generated nesting on both sides of
 * the depth limit; the preview test reuses the deepest accepted text.
 */
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <string>

using engine::jsonPreview;
using engine::kMaxJsonDepth;
using engine::readJsonText;

namespace {
// Depth 2 gives "[[]]".
std::string nestedArrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}
// Depth 2 gives {"a":{"a":1}}, so objects are held to the same limit as arrays.
std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "{\"a\":";
    }
    return text + "1" + std::string(static_cast<std::size_t>(depth), '}');
}
}  // namespace

TEST(JsonText, ReadsWhatIsSoundAndNamesWhatIsNot) {
    struct Case {
        std::string text;
        bool comments;
        const char* problem;  // empty: read
    };
    const Case cases[] = {
        {R"({"a": [1, 2.5, "x"]})", false, ""},
        {"// a note\n{\"a\": 1}", true, ""},
        {"// a note\n{\"a\": 1}", false, "broken JSON: parse error at line 1, column 1"},
        {"[1e999]", false, "number overflow parsing '1e999'"},
        {"[-1e999]", false, "number overflow parsing '-1e999'"},
        {nestedArrays(kMaxJsonDepth), false, ""},
        {nestedArrays(kMaxJsonDepth + 1), false, "nested deeper than 512 levels"},
        {nestedArrays(100000), false, "nested deeper than 512 levels"},
        {nestedObjects(600), false, "nested deeper than 512 levels"},
    };
    for (const Case& c : cases) {
        // Cut short because one case is 200,000 characters long.
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string problem;
        auto value = readJsonText(c.text, problem, {.comments = c.comments});
        EXPECT_EQ(value.has_value(), *c.problem == '\0');
        // Only the start is compared, so whatever detail follows the expected words may vary.
        EXPECT_EQ(problem.substr(0, std::string(c.problem).size()), c.problem) << problem;
    }
}

TEST(JsonText, APreviewIsCutWithoutWalkingTheWholeValue) {
    std::string problem;
    auto deep = readJsonText(nestedArrays(kMaxJsonDepth), problem);
    ASSERT_TRUE(deep);
    // The limit includes the dots: 7 brackets and 3 dots make 10.
    EXPECT_EQ(jsonPreview(*deep, 10), "[[[[[[[...");
    EXPECT_EQ(jsonPreview(nlohmann::json::parse(R"({"a":[1,2]})"), 40), R"({"a":[1,2]})");
    // The opening quote counts too: 5 characters and 3 dots make 8.
    EXPECT_EQ(jsonPreview(nlohmann::json("abcdefghijkl"), 8), "\"abcd...");
}
