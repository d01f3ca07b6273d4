#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kBisections = 14;  // about 1/16000 of the size range

constexpr float kSlack = 1e-3f;  // box units of float rounding a fitting text may take

// A side of the box holds `extent`.
bool within(float extent, float side) {
    return side <= 0.0f || extent <= side + kSlack;
}

// Greedy wrapping of one line that holds no "\n": each word goes on the current
// line when the line still fits with it, else starts the next one; the spaces at
// a break are dropped, the others kept.
void wrapLine(const FontMetrics& font, std::string_view line, float maxPixels,
              std::vector<std::string>& out) {
    std::size_t start = 0, end = 0, i = 0;
    bool placed = false;  // a word is on the current line
    int width = 0;        // pixels from start to end
    while (i < line.size()) {
        std::size_t wordStart = line.find_first_not_of(' ', i);
        if (wordStart == std::string_view::npos) {
            break;
        }
        std::size_t wordEnd = std::min(line.find(' ', wordStart), line.size());
        int gap = font.lineWidth(line.substr(end, wordStart - end));
        int word = font.lineWidth(line.substr(wordStart, wordEnd - wordStart));
        if (placed && static_cast<float>(width + gap + word) > maxPixels) {
            out.emplace_back(line.substr(start, end - start));
            start = wordStart;
            width = word;
        } else {
            width += gap + word;
        }
        placed = true;
        end = wordEnd;
        i = wordEnd;
    }
    out.emplace_back(line.substr(start, (placed ? end : line.size()) - start));
}

TextLayout layOutAt(const FontMetrics& font, std::string_view text, float size, float base,
                    bool wrap, Vec2 box) {
    TextLayout layout;
    layout.size = size;
    layout.scale = size / base;
    layout.lineHeight = layout.scale * static_cast<float>(font.lineHeight);
    layout.lines = breakLines(font, text, layout.scale, wrap ? box.x : 0.0f);
    for (const std::string& line : layout.lines) {
        layout.width =
            std::max(layout.width, layout.scale * static_cast<float>(font.lineWidth(line)));
    }
    layout.height = layout.lineHeight * static_cast<float>(layout.lines.size());
    layout.fits = within(layout.width, box.x) && within(layout.height, box.y);
    return layout;
}

}  // namespace

std::vector<std::string> breakLines(const FontMetrics& font, std::string_view text, float scale,
                                    float maxWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t stop = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, stop - start);
        if (maxWidth > 0.0f && scale > 0.0f) {
            wrapLine(font, line, maxWidth / scale, lines);
        } else {
            lines.emplace_back(line);
        }
        if (stop == text.size()) {
            return lines;
        }
        start = stop + 1;
    }
}

TextLayout layOutText(const FontMetrics& font, std::string_view text, float size, float base,
                      const TextFit& fit, Vec2 box) {
    if (!font.ready() || !(base > 0.0f)) {
        return {};
    }
    float largest = fit.autoSize && fit.maxSize > 0.0f ? fit.maxSize : size;
    TextLayout best = layOutAt(font, text, largest, base, fit.wrap, box);
    if (!fit.autoSize || best.fits) {
        return best;
    }
    float smallest = fit.minSize > 0.0f ? std::min(fit.minSize, largest) : largest * 0.5f;
    TextLayout low = layOutAt(font, text, smallest, base, fit.wrap, box);
    if (!low.fits) {
        return low;
    }
    float hi = largest;
    for (int i = 0; i < kBisections; ++i) {
        float mid = 0.5f * (low.size + hi);
        TextLayout tried = layOutAt(font, text, mid, base, fit.wrap, box);
        if (tried.fits) {
            low = std::move(tried);
        } else {
            hi = mid;
        }
    }
    return low;
}

}  // namespace engine
