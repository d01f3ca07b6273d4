// TextLayout: where the lines of a text go in its box: the lines as drawn (split
// at "\n", and at spaces when wrapping), the size drawn at, the block's extent and
// whether it fits. UI texts, text meshes, the renderer and the layout check all
// lay text out through layOutText, so what is checked is what is drawn.
//
// Design note. A size s draws glyphs at s / base box units per font pixel, where
// base is the number of font pixels the owner's size unit stands for (the em for a
// UI text's font size, the line height for a text mesh's). Width and height then
// grow with s, and a wrapped text needs as many lines or fewer at a smaller size,
// so "fits" only ever turns true as s shrinks: auto-size looks for the largest
// fitting size by bisection between the smallest and the largest allowed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/TextFit.h"

namespace engine {

struct TextLayout {
    std::vector<std::string> lines;  // top to bottom, as drawn
    float size = 0.0f;               // the size drawn at, in the owner's unit
    float scale = 0.0f;              // box units per font pixel at that size
    float lineHeight = 0.0f;         // baseline to baseline, box units
    float width = 0.0f;              // the widest line, box units
    float height = 0.0f;             // every line's height, box units
    bool fits = true;                // no wider and no taller than the box
};

// Lays `text` out in `box` (a side of 0 or less is unbounded) at `size`, or at the
// largest size `fit` allows that fits; `base` is the font pixels one size unit
// stands for. With metrics that are not ready the layout is empty and fits.
TextLayout layOutText(const FontMetrics& font, std::string_view text, float size, float base,
                      const TextFit& fit, Vec2 box);

// The lines of `text` at `scale` box units per font pixel, wrapped at spaces to
// `maxWidth` box units when it is above 0.
std::vector<std::string> breakLines(const FontMetrics& font, std::string_view text, float scale,
                                    float maxWidth);

}  // namespace engine
