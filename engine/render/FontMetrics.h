// FontMetrics: what laying text out needs to know of one font face, in the face's
// own pixels: the size it was measured at, its line height and the advance of
// every printable ASCII character. The renderer fills it from its font atlas, so
// the layout a check or a test measures is the one drawn.
#pragma once

#include <array>
#include <string_view>

namespace engine {

struct FontMetrics {
    static constexpr char kFirst = ' ';  // first measured character
    static constexpr char kLast = '~';   // last measured character

    int pixelSize = 0;   // the size the face was measured at (a font size of 1 em)
    int lineHeight = 0;  // baseline to baseline
    std::array<int, kLast - kFirst + 1> advances{};  // pen movement per character

    // False until measured: nothing can be laid out.
    bool ready() const { return pixelSize > 0 && lineHeight > 0; }
    // The advance of `c`; characters outside the set are drawn, and measured, as "?".
    int advance(char c) const;
    // Pen advance of one line.
    int lineWidth(std::string_view line) const;
};

}  // namespace engine
