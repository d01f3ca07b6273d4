/*
 * Gathers the parts of a log line in a fixed buffer and moves to a heap string once a part no
 * longer fits.
 */
#include "game/helper/LogLine.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"

namespace game {

LogLine& LogLine::operator<<(std::string_view part) {
    // After the move every part goes to overflow_, even one that would fit the buffer, which keeps
    // the parts in order.
    if (overflow_.empty() && part.size() <= kCapacity - size_) {
        std::copy(part.begin(), part.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(size_));
        size_ += part.size();
        return *this;
    }
    if (overflow_.empty()) {
        overflow_.assign(buffer_.data(), size_);
    }
    overflow_ += part;
    return *this;
}

LogLine& LogLine::operator<<(int number) {
    std::array<char, 12> digits;  // "-2147483648"
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    return *this << std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

std::string_view LogLine::text() const {
    // The view points into this object, so a later append can make it stale.
    return overflow_.empty() ? std::string_view(buffer_.data(), size_) : overflow_;
}

void LogLine::info(engine::Log& log, std::string_view context) const {
    log.info(text(), context);
}

void LogLine::error(engine::Log& log, std::string_view context) const {
    log.error(text(), context);
}

}  // namespace game
