// GlyphImage: one character of a font file rasterised by FreeType into a coverage
// bitmap, so a texture can draw an icon of an icon font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct GlyphImage {
    int width = 0, height = 0;      // bitmap size in pixels
    std::vector<uint8_t> coverage;  // one byte a pixel, rows top-down
    std::string problem;            // why nothing was drawn, or ""

    // The character `codepoint` of `fontFile`, scaled so the larger side of its
    // inked box is `pixels` long.
    static GlyphImage rasterise(const std::string& fontFile, uint32_t codepoint, int pixels);
};

}  // namespace engine
