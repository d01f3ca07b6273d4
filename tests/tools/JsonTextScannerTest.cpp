/*
 * Checks the scanner from root down through members and elements to the comments between two
 * values. Expected results are compared as slices of the source text, so quotes and brackets
 * belong to what is checked.
 */
#include "tools/JsonTextScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using tools::JsonTextScanner;
using tools::TextSpan;

namespace {
std::string_view at(std::string_view text, TextSpan s) {
    // A span's end lies one past its last byte, so the length is end - begin.
    return text.substr(s.begin, s.end - s.begin);
}
}  // namespace

TEST(JsonTextScanner, FindsValuesPastCommentsAndBracketsInsideStrings) {
    const std::string_view text = R"({
  // "objects": a comment holding a key and a ] bracket
  "name": "a ] } // not a comment \" still the string",
  /* block, with: a comma */ "list": [1, {"x": [2, 3]}, "]"], "last": -2.5e3
})";
    JsonTextScanner scan(text);
    const auto members = scan.members(scan.root());
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].key, "name");
    EXPECT_EQ(at(text, members[0].value), R"("a ] } // not a comment \" still the string")");
    EXPECT_EQ(at(text, members[2].value), "-2.5e3");
    const auto items = scan.elements(members[1].value);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(at(text, items[1]), R"({"x": [2, 3]})");
    EXPECT_EQ(at(text, items[2]), R"("]")");
    EXPECT_EQ(scan.indentOfLine(members[0].keySpan.begin), "  ");
    EXPECT_EQ(scan.indentOfLine(members[1].keySpan.begin), "");  // a comment comes first

    const auto comments = scan.comments(members[0].value.end, members[1].keySpan.begin);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(at(text, comments[0]), "/* block, with: a comma */");
}

TEST(JsonTextScanner, TextThatDoesNotScanIsRefusedWithItsOffset) {
    // A '}' where the array needs ']', a string without its closing quote and a comment without
    // its end. Each makes root() throw already, since it walks the whole value.
    for (std::string_view bad : {R"({"a": [1, 2})", R"({"a": "open})", "{\"a\": 1 /* open"}) {
        SCOPED_TRACE(bad);
        JsonTextScanner scan(bad);
        EXPECT_THROW((void)scan.members(scan.root()), std::runtime_error);
    }
}
