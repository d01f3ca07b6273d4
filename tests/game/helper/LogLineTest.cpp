/*
 * Builds log lines from streamed parts and compares the result with plain string joining, either
 * through a captured log or through text().
 */
#include "game/helper/LogLine.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/Log.h"

namespace {

TEST(LogLine, PartsAreWrittenAsOneLineWithItsContext) {
    engine::Log log;
    log.setStderr(false);
    log.setCapture(true);
    game::LogLine line;
    line << "pastChildCount" << std::to_string(2) << ""
         << "currentChildCount"
         << "4";
    line.info(log, "Target Gate");
    // Writing the line once must not use it up: the second write has to carry the same text, here
    // without a context.
    line.error(log);
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].message, "pastChildCount2currentChildCount4");
    EXPECT_EQ(log.entries()[0].context, "Target Gate");
    EXPECT_EQ(log.entries()[1].level, engine::LogLevel::Error);
    EXPECT_EQ(log.entries()[1].message, "pastChildCount2currentChildCount4");
}

TEST(LogLine, NumbersAreWrittenAsTheirDecimalText) {
    // INT_MIN is included because its magnitude does not fit in an int, so negating it first would
    // overflow.
    for (const int number : {0, 7, -42, 2048, INT_MAX, INT_MIN}) {
        game::LogLine line;
        line << "n=" << number;
        std::string expected = "n=";
        expected += std::to_string(number);
        EXPECT_EQ(line.text(), expected);
    }
}

// Lines that outgrow the buffer on the stack, by one part or across parts.
TEST(LogLine, ALineLongerThanItsBufferIsWrittenWhole) {
    const std::string name(300, 'n');
    const std::string half(200, 'h');
    // One part of 300 characters, two of 200 that add up to 400, and two long parts around an
    // empty one.
    const struct {
        std::string first, second, third;
    } cases[] = {
        {"Health text of object ", name, " is not assigned."}, {half, half, "!"}, {name, "", name}};
    for (const auto& c : cases) {
        game::LogLine line;
        line << c.first << c.second << c.third;
        EXPECT_EQ(line.text(), c.first + c.second + c.third);
    }
}

}  // namespace
