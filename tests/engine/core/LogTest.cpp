/*
 * Checks the log's two stores, the entries captured in memory and the text file. The capture test
 * writes one set of lines twice with a clear between, and compares each entry with what was
 * written. The file test reads the whole file back and compares it as one string, which fixes the
 * tags, the place of the context and the line ends.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using engine::Log;
using engine::LogEntry;
using engine::LogLevel;

namespace {

struct Line {
    LogLevel level;
    std::string message;
    std::string context;
};

// Every level other than Error is written through info, so a Line with a further level would fail
// the level comparison.
void write(Log& log, const Line& line) {
    if (line.level == LogLevel::Error) {
        log.error(line.message, line.context);
    } else {
        log.info(line.message, line.context);
    }
}

// Short and long texts, with and without a context, and more lines than a
// capture keeps room for.
std::vector<Line> manyLines() {
    std::vector<Line> lines = {
        {LogLevel::Info, "short", ""},
        {LogLevel::Error,
         "a message longer than the room a captured line starts with: " + std::string(300, 'x'),
         "Level/Level Manager/Level 1 Track/Runner/Follower/Player"},
        {LogLevel::Info, "", "Empty"},
    };
    // With the three lines above this makes 153; odd numbers are errors, even ones infos.
    for (int i = 0; i < 150; ++i) {
        lines.push_back({i % 2 ? LogLevel::Error : LogLevel::Info,
                         "line " + std::to_string(i) + " of a long session",
                         "Object " + std::to_string(i)});
    }
    return lines;
}

void expectCaptured(const Log& log, const std::vector<Line>& lines) {
    // An assertion, so that a short capture ends this helper before the loop indexes past its
    // entries.
    ASSERT_EQ(log.entries().size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LogEntry& e = log.entries()[i];
        EXPECT_EQ(e.level, lines[i].level) << i;
        EXPECT_EQ(e.message, lines[i].message) << i;
        EXPECT_EQ(e.context, lines[i].context) << i;
    }
}

}  // namespace

TEST(Log, CapturedEntriesHoldEveryLineAsWrittenAcrossClears) {
    Log log;
    log.setStderr(false);
    log.setCapture(true);
    const std::vector<Line> lines = manyLines();
    for (const Line& line : lines) {
        write(log, line);
    }
    expectCaptured(log, lines);
    log.clearCapture();
    EXPECT_TRUE(log.entries().empty());
    // The second round would show text left over from the first, since long and short lines follow
    // each other.
    for (const Line& line : lines) {
        write(log, line);
    }
    expectCaptured(log, lines);
    log.setCapture(false);
    write(log, lines[0]);
    // Switching capture off also keeps the entries already held, hence the unchanged count.
    EXPECT_EQ(log.entries().size(), lines.size()) << "no capture, nothing kept";
}

TEST(Log, TheFileGetsOneTaggedLinePerWrite) {
    const std::string path = ::testing::TempDir() + "holster_log_test.txt";
    // A file left by an interrupted run must not mix with this one's text.
    std::remove(path.c_str());
    Log log;
    log.setStderr(false);
    ASSERT_TRUE(log.openFile(path));
    log.info("Level loaded.");
    log.error("Scene 'Level 9' was not loaded", "Level Manager");
    log.info(std::string(400, 'y'));
    log.openFile("");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The context follows in parentheses, and a line without one gets none; the 400-character
    // message arrives uncut.
    EXPECT_EQ(text.str(),
              "[info] Level loaded.\n[error] Scene 'Level 9' was not loaded (Level "
              "Manager)\n[info] " +
                  std::string(400, 'y') + "\n");
    std::remove(path.c_str());
}
