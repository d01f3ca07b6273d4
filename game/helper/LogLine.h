// LogLine: one log line put together from its parts in a buffer on the stack, so
// a line with a number or a name in it, written in the middle of play, costs the
// heap nothing. A line longer than the buffer is still written whole: from that
// part on it is gathered in a text of its own (no line the game writes is that
// long).
//
//     LogLine line;
//     line << "Broken Object Count: " << MW_ToText(count);
//     line.info(world().log());
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {
class Log;
}  // namespace engine

namespace game {

class LogLine {
  public:
    // Appends `part` to the line.
    LogLine& operator<<(std::string_view part);
    // Appends `number` in decimal, as std::to_string writes it.
    LogLine& operator<<(int number);

    // The line so far.
    std::string_view text() const;
    // Writes the line as an information line, linked to the object named `context`.
    void info(engine::Log& log, std::string_view context = {}) const;
    // Writes the line as an error line, linked to the object named `context`.
    void error(engine::Log& log, std::string_view context = {}) const;

  private:
    static constexpr std::size_t kCapacity = 256;

    std::array<char, kCapacity> buffer_;
    std::size_t size_ = 0;
    std::string overflow_;  // the whole line, once it outgrew the buffer
};

}  // namespace game
