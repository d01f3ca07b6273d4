/*
 * Measures text by summing per-character advances, substituting '?' outside the measured range so
 * the array index stays in bounds.
 */
#include "engine/render/FontMetrics.h"

namespace engine {

int FontMetrics::advance(char c) const {
    if (c < kFirst || c > kLast) {
        c = '?';
    }
    return advances[static_cast<std::size_t>(c - kFirst)];
}

int FontMetrics::lineWidth(std::string_view line) const {
    int width = 0;
    for (char c : line) {
        width += advance(c);
    }
    return width;
}

}  // namespace engine
