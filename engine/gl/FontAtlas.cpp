/*
 * Rasterises the characters of each font face, packs their bitmaps into rows, and copies them into
 * one coverage image once its height is known. During packing a glyph's y counts from the top; the
 * constructor's copy pass turns it into a bottom-up position, and only then are faces that failed
 * to load filled in from the regular one. The lookup and measuring functions afterwards just read
 * these tables.
 */
#include "engine/gl/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <memory>

namespace engine {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kPadding = 2;  // keeps neighbours out of linear filtering
constexpr const char* kFaceNames[kFontFaceCount] = {"regular", "display"};

using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, FT_Error (*)(FT_Library)>;
using FtFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FT_Error (*)(FT_Face)>;

// Shelf-packs glyph bitmaps row by row, top-down, keeping each bitmap until the
// atlas's height is known.
struct Packer {
    // penX and penY are the next free top-left corner, and shelf is the tallest glyph in the
    // current row so far.
    int penX = kPadding, penY = kPadding, shelf = 0;
    std::vector<std::vector<uint8_t>> bitmaps;  // rows top-down, one per packed glyph
    // These point into the atlas's fixed-size face array, so they stay valid while later glyphs
    // are added.
    std::vector<FontAtlas::Glyph*> glyphs;      // where each bitmap goes

    // Places the glyph in `slot` and keeps its bitmap.
    void add(FT_GlyphSlot slot, FontAtlas::Glyph& g) {
        g.width = static_cast<int>(slot->bitmap.width);
        g.height = static_cast<int>(slot->bitmap.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        // FreeType gives advances in 1/64 pixel: 2240 >> 6 is 35 pixels.
        g.advance = static_cast<int>(slot->advance.x >> 6);
        // Starts a new row when the glyph and its right padding would cross the edge: at penX 990,
        // a width of 40 needs 1032 of 1024 pixels.
        if (penX + g.width + kPadding > kAtlasWidth) {
            penX = kPadding;
            penY += shelf + kPadding;
            shelf = 0;
        }
        g.x = penX;
        g.y = penY;
        penX += g.width + kPadding;
        shelf = std::max(shelf, g.height);
        // The slot's buffer is overwritten by the next character loaded, so the pixels are copied
        // now. Rows are stepped by pitch, which may be larger than the width, and stored without
        // gaps.
        std::vector<uint8_t>& bitmap = bitmaps.emplace_back();
        for (int row = 0; row < g.height; ++row) {
            const uint8_t* src = slot->bitmap.buffer + row * slot->bitmap.pitch;
            bitmap.insert(bitmap.end(), src, src + g.width);
        }
        glyphs.push_back(&g);
    }

    int height() const { return penY + shelf + kPadding; }
};

}  // namespace

// Every face is rasterised into the packer first; the atlas is then made as tall
// as the packing needs and filled with rows flipped, so y counts from the bottom
// like textures.
FontAtlas::FontAtlas(const Files& files, int pixelSize) : pixelSize_(pixelSize) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        problem_ = "FreeType could not start";
        return;
    }
    // Declared before any face, so it is released after them; FT_Done_FreeType would otherwise
    // free faces still held.
    Library library(rawLibrary, &FT_Done_FreeType);
    Packer packer;
    std::array<bool, kFontFaceCount> borrowed{};
    for (int index = 0; index < kFontFaceCount; ++index) {
        const std::string& file = files[static_cast<std::size_t>(index)];
        FT_Face rawFace = nullptr;
        if (FT_New_Face(library.get(), file.c_str(), 0, &rawFace) != 0) {
            // The regular face is the fallback for the others, so its failure ends construction
            // with the atlas still empty and zero-sized.
            if (index == 0) {
                problem_ = "font " + file + " cannot be read (install fonts-dejavu-core)";
                return;
            }
            fallbacks_.push_back("font " + file + " cannot be read; the " + kFaceNames[index] +
                                 " face falls back to the default font");
            borrowed[static_cast<std::size_t>(index)] = true;
            continue;
        }
        FtFace face(rawFace, &FT_Done_Face);
        FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize));
        FontAtlas::Face& metrics = faces_[static_cast<std::size_t>(index)];
        metrics.lineHeight = static_cast<int>(face->size->metrics.height >> 6);
        metrics.ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        for (std::size_t i = 0; i < metrics.glyphs.size(); ++i) {
            // A character that fails to load keeps its zeroed glyph: no bitmap and no advance.
            if (FT_Load_Char(face.get(), static_cast<FT_ULong>(kFirst + static_cast<int>(i)),
                             FT_LOAD_RENDER) == 0) {
                packer.add(face->glyph, metrics.glyphs[i]);
            }
        }
    }
    width_ = kAtlasWidth;
    height_ = packer.height();
    coverage_.assign(static_cast<std::size_t>(width_) * height_, 0);
    for (std::size_t i = 0; i < packer.glyphs.size(); ++i) {
        Glyph& g = *packer.glyphs[i];
        for (int row = 0; row < g.height; ++row) {
            // Mirrors the row vertically. In an atlas 100 high, a glyph at y 2 with height 10 has
            // its top row written to 97 and its last to 88.
            int atlasRow = height_ - 1 - (g.y + row);
            std::copy_n(packer.bitmaps[i].data() + static_cast<std::size_t>(row) * g.width, g.width,
                        coverage_.data() + static_cast<std::size_t>(atlasRow) * width_ + g.x);
        }
        // Moves y to the bottom edge, 100 - 12 = 88 in the same example. This must follow the copy
        // loop, which still needs the top-down value.
        g.y = height_ - (g.y + g.height);
    }
    // Runs after the flip so that the copied glyphs carry final positions. They refer to the same
    // pixels as the regular face, and nothing is packed twice.
    for (std::size_t index = 1; index < faces_.size(); ++index) {
        if (borrowed[index]) {
            faces_[index] = faces_[0];
        }
    }
}

const FontAtlas::Face& FontAtlas::faceOf(FontFace face) const {
    auto index = static_cast<std::size_t>(face);
    // A negative value becomes a huge index in the cast, so one comparison covers both ends of the
    // range.
    return faces_[index < faces_.size() ? index : 0];
}

const FontAtlas::Glyph& FontAtlas::glyph(char c, FontFace face) const {
    // Also keeps the subtraction below within the glyph array, including for negative chars, which
    // fall below kFirst.
    if (c < kFirst || c > kLast) {
        c = '?';
    }
    return faceOf(face).glyphs[static_cast<std::size_t>(c - kFirst)];
}

int FontAtlas::lineWidth(std::string_view line, FontFace face) const {
    int width = 0;
    for (char c : line) {
        // Characters outside the atlas count with the width of "?", as they are drawn.
        width += glyph(c, face).advance;
    }
    return width;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Runs one step past the end to close the last line, so "a\n" gives "a" and "", and empty text
    // gives one empty line. The views point into the caller's text.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

}  // namespace engine
