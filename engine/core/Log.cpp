#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void Log::info(std::string_view message, std::string_view context) {
    write(LogLevel::Info, message, context);
}

void Log::error(std::string_view message, std::string_view context) {
    write(LogLevel::Error, message, context);
}

bool Log::openFile(const std::string& path) {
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
    const char* tag = level == LogLevel::Error ? "[error] " : "[info] ";
    std::string line = tag;
    line.append(message);
    if (!context.empty()) {
        line.append(" (").append(context).append(")");
    }
    if (stderr_) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (file_.is_open()) {
        file_ << line << '\n';
        file_.flush();
    }
    if (capture_) {
        entries_.push_back({level, std::string(message), std::string(context)});
    }
}

}  // namespace engine
