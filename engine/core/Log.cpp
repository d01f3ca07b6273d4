/*
 * Builds each line once in a reused buffer and hands it to whichever sinks are on. Captured lines
 * take their entries from a preallocated stock, which is refilled when capture is switched on or
 * cleared, before the next lines arrive.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

Log::Log() {
    line_.reserve(kLineRoom);
}

void Log::setCapture(bool on) {
    // Switching capture either way leaves the lines already kept in entries_.
    capture_ = on;
    if (on) {
        fillStock();
    }
}

void Log::clearCapture() {
    entries_.clear();
    if (capture_) {
        fillStock();
    }
}

void Log::fillStock() {
    stock_.reserve(kStockedEntries);
    while (stock_.size() < kStockedEntries) {
        LogEntry& e = stock_.emplace_back();
        e.message.reserve(kStockedMessageRoom);
        e.context.reserve(kStockedContextRoom);
    }
    // Room for every stocked entry: taking one never grows the list.
    entries_.reserve(entries_.size() + stock_.size());
}

void Log::info(std::string_view message, std::string_view context) {
    write(LogLevel::Info, message, context);
}

void Log::error(std::string_view message, std::string_view context) {
    write(LogLevel::Error, message, context);
}

bool Log::openFile(const std::string& path) {
    // A stream that is already open refuses a second open, so the old file is closed first.
    if (file_.is_open()) {
        file_.close();
    }
    if (path.empty()) {
        return true;
    }
    file_.open(path, std::ios::app);
    return file_.is_open();
}

bool Log::contains(std::string_view text) const {
    for (const LogEntry& e : entries_) {
        if (e.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Log::write(LogLevel level, std::string_view message, std::string_view context) {
    line_.assign(level == LogLevel::Error ? "[error] " : "[info] ");
    line_.append(message);
    if (!context.empty()) {
        line_.append(" (").append(context).append(")");
    }
    if (stderr_) {
        std::fprintf(stderr, "%s\n", line_.c_str());
    }
    if (file_.is_open()) {
        file_ << line_ << '\n';
        // Flushed per line so that a later crash does not lose it.
        file_.flush();
    }
    if (capture_) {
        LogEntry entry;
        if (!stock_.empty()) {
            // The move takes over the reserved buffers, and the assigns below reuse them while the
            // text fits. With the stock empty, the fresh entry allocates as needed.
            entry = std::move(stock_.back());
            stock_.pop_back();
        }
        entry.level = level;
        entry.message.assign(message);
        entry.context.assign(context);
        entries_.push_back(std::move(entry));
    }
}

}  // namespace engine
