// Log: information and error lines, optionally naming a scene object as context.
//
// A Log is owned by the World (one per run). Lines go to every attached sink:
// standard error (on by default), an append-only file, and an in-memory capture
// that tests read back.
#pragma once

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
    // Writes an information line; `context` names the object the line is about.
    void info(std::string_view message, std::string_view context = {});
    // Writes an error line.
    void error(std::string_view message, std::string_view context = {});

    // Turns the standard-error sink on or off (on by default).
    void setStderr(bool on) { stderr_ = on; }
    // Appends every further line to `path`; an empty path closes the file sink.
    bool openFile(const std::string& path);
    // Starts or stops keeping lines in memory for `entries()`.
    void setCapture(bool on) { capture_ = on; }
    // Lines kept since capture started (or since the last `clearCapture`).
    const std::vector<LogEntry>& entries() const { return entries_; }
    // Forgets the captured lines.
    void clearCapture() { entries_.clear(); }
    // True when some captured line contains `text` (for tests).
    bool contains(std::string_view text) const;

  private:
    void write(LogLevel level, std::string_view message, std::string_view context);

    bool stderr_ = true;
    bool capture_ = false;
    std::ofstream file_;
    std::vector<LogEntry> entries_;
};

}  // namespace engine
