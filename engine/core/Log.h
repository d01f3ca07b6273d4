// Log: information and error lines, optionally naming a scene object as context.
//
// A Log is owned by the World (one per run). Lines go to every attached sink:
// standard error (on by default), an append-only file, and an in-memory capture
// that tests and scripts read back.
//
// Design note. Writing a line in a frame does not allocate: the line is built in
// a kept buffer, and a captured line's entry comes from a stock of entries with
// room for their text, filled when capture starts or is cleared. A line longer
// than that room, or one written once the stock has run out, allocates as any
// string does.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Severity of one log line.
enum class LogLevel { Info, Error };

// One captured log line.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;  // the text as the caller wrote it
    std::string context;  // name of the object the line is linked to, or empty
};

class Log {
  public:
    Log();

    // Writes an information line; `context` names the object the line is about.
    void info(std::string_view message, std::string_view context = {});
    // Writes an error line.
    void error(std::string_view message, std::string_view context = {});

    // Turns the standard-error sink on or off (on by default).
    void setStderr(bool on) { stderr_ = on; }
    // Appends every further line to `path`; an empty path closes the file sink.
    bool openFile(const std::string& path);
    // Starts or stops keeping lines in memory for `entries()`.
    void setCapture(bool on);
    // Lines kept since capture started (or since the last `clearCapture`).
    const std::vector<LogEntry>& entries() const { return entries_; }
    // Forgets the captured lines.
    void clearCapture();
    // True when some captured line contains `text` (for tests).
    bool contains(std::string_view text) const;

  private:
    static constexpr std::size_t kLineRoom = 256;
    static constexpr std::size_t kStockedEntries = 64;
    static constexpr std::size_t kStockedMessageRoom = 128;
    static constexpr std::size_t kStockedContextRoom = 48;

    void write(LogLevel level, std::string_view message, std::string_view context);
    void fillStock();

    bool stderr_ = true;
    bool capture_ = false;
    std::ofstream file_;
    std::string line_;  // the line being written
    std::vector<LogEntry> entries_;
    std::vector<LogEntry> stock_;  // entries with room, for the next captured lines
};

}  // namespace engine
