/*
 * Runs lists of arguments through CommandLine::parse and checks both the problem text it hands
 * back and the fields it fills in. The lists go through problemOf, which puts a program name in
 * front, since parse gets an argv, and checks that the returned bool agrees with the text.
 * Refusals and the mode flag are tables of cases, and a fresh CommandLine for each case keeps one
 * case's fields out of the next.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using app::CommandLine;

namespace {
// Parses `args` (after the program's name); the problem, or "" when taken.
std::string problemOf(std::vector<const char*> args, CommandLine& out) {
    // `args` is a copy, so the insert leaves the case tables as they were; it also means argv[0]
    // exists when a case has no arguments.
    args.insert(args.begin(), "holster");
    std::string problem;
    bool taken = CommandLine::parse(static_cast<int>(args.size()), args.data(), out, problem);
    EXPECT_EQ(taken, problem.empty());
    return problem;
}
}  // namespace

TEST(CommandLine, ValuesOutOfRangeOrNotWholeAreRefusedNotWrapped) {
    struct Case {
        std::vector<const char*> args;
        const char* problem;
    };
    // 99999999999999999999 is above 2^64 - 1 and 18446744073709551615 is exactly that, which a
    // careless cast to a signed type turns into -1. Number readers such as strtoull also skip a
    // leading blank and take a sign, so ' -1', '-1' and '+5' each have a case.
    const Case cases[] = {
        {{"--frames", "99999999999999999999"},
         "--frames needs a whole number from 0 to 1000000, got '99999999999999999999'"},
        {{"--frames", "18446744073709551615"}, "--frames needs a whole number from 0 to 1000000"},
        {{"--frames", " -1"}, "--frames needs a whole number from 0 to 1000000, got ' -1'"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--frames", "+5"}, "--frames needs a whole number"},
        {{"--frames", "5x"}, "--frames needs a whole number"},
        {{"--frames", ""}, "--frames needs a whole number"},
        {{"--frames", "1000001"}, "--frames needs a whole number from 0 to 1000000"},
        {{"--seed", "99999999999999999999"},
         "--seed needs a whole number from 0 to 18446744073709551615, got '99999999999999999999'"},
        {{"--mode", "chess"}, "unknown mode 'chess'; the modes are: runner"},
        {{"--safe-area", "0,0,1080"}, "--safe-area needs four whole numbers"},
        {{"--frames"}, "unknown or incomplete option '--frames' (try --help)"},
        {{"--fly", "high"}, "unknown or incomplete option '--fly' (try --help)"},
        {{"--script", "a.script", "--frames", "3"}, "--frames is for runs without a script"},
        {{"--check-layout", "--frames", "3"}, "--check-layout plays the panels itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args.front()) + " " + (c.args.size() > 1 ? c.args[1] : ""));
        CommandLine out;
        // rfind with position 0 can match at the start alone, so the table may hold just the
        // beginning of a problem. The second problemOf runs on failure only.
        EXPECT_EQ(problemOf(c.args, out).rfind(c.problem, 0), 0u) << problemOf(c.args, out);
    }
}

TEST(CommandLine, GoodValuesAreTaken) {
    CommandLine out;
    // Both numbers are the top of their range, so the limits themselves count as inside.
    EXPECT_EQ(problemOf({"--frames", "1000000", "--seed", "18446744073709551615", "--scene",
                         "Level 2", "--headless", "--safe-area", "0,0,1080,1800"},
                        out),
              "");
    EXPECT_EQ(out.frames, 1000000);
    EXPECT_EQ(out.seed, 18446744073709551615ull);
    EXPECT_EQ(out.scene, "Level 2");
    EXPECT_TRUE(out.headless);
    ASSERT_TRUE(out.safeArea);
    EXPECT_EQ(out.safeArea->height, 1800.0f);

    CommandLine help;
    // The unknown --fly after --help causes no refusal.
    EXPECT_EQ(problemOf({"--help", "--fly"}, help), "");
    EXPECT_TRUE(help.help);
    EXPECT_NE(CommandLine::usage().find("--safe-area X,Y,W,H"), std::string::npos);
}

TEST(CommandLine, TheCommandLineNamesAModeOnlyWithTheModeOption) {
    struct Case {
        std::vector<const char*> args;
        bool asked;
    };
    const Case cases[] = {{{}, false},
                          {{"--mode", "runner"}, true},
                          {{"--scene", "Level 2"}, false},
                          {{"--seed", "4", "--mode", "runner"}, true}};
    for (const Case& c : cases) {
        CommandLine out;
        EXPECT_EQ(problemOf(c.args, out), "");
        EXPECT_EQ(out.modeGiven, c.asked) << c.args.size();
    }
}
