#include "engine/gl/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

namespace engine {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kPadding = 2;  // keeps neighbours out of linear filtering

using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, FT_Error (*)(FT_Library)>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FT_Error (*)(FT_Face)>;

}  // namespace

FontAtlas::FontAtlas(const std::string& fontFile, int pixelSize) : pixelSize_(pixelSize) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        problem_ = "FreeType could not start";
        return;
    }
    Library library(rawLibrary, &FT_Done_FreeType);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontFile.c_str(), 0, &rawFace) != 0) {
        problem_ = "font " + fontFile + " cannot be read (install fonts-dejavu-core)";
        return;
    }
    Face face(rawFace, &FT_Done_Face);
    FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize));
    lineHeight_ = static_cast<int>(face->size->metrics.height >> 6);
    ascent_ = static_cast<int>(face->size->metrics.ascender >> 6);

    // Rasterise every glyph first, shelf-packing them row by row (top-down here).
    std::vector<std::vector<uint8_t>> bitmaps(glyphs_.size());
    int penX = kPadding, penY = kPadding, shelf = 0;
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        if (FT_Load_Char(face.get(), static_cast<FT_ULong>(kFirst + static_cast<int>(i)),
                         FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        Glyph& g = glyphs_[i];
        g.width = static_cast<int>(slot->bitmap.width);
        g.height = static_cast<int>(slot->bitmap.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.advance = static_cast<int>(slot->advance.x >> 6);
        if (penX + g.width + kPadding > kAtlasWidth) {
            penX = kPadding;
            penY += shelf + kPadding;
            shelf = 0;
        }
        g.x = penX;
        g.y = penY;
        penX += g.width + kPadding;
        shelf = std::max(shelf, g.height);
        for (int row = 0; row < g.height; ++row) {
            const uint8_t* src = slot->bitmap.buffer + row * slot->bitmap.pitch;
            bitmaps[i].insert(bitmaps[i].end(), src, src + g.width);
        }
    }
    width_ = kAtlasWidth;
    height_ = penY + shelf + kPadding;
    coverage_.assign(static_cast<std::size_t>(width_) * height_, 0);
    // Copy into the atlas with rows flipped, so y counts from the bottom like textures.
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        Glyph& g = glyphs_[i];
        for (int row = 0; row < g.height; ++row) {
            int atlasRow = height_ - 1 - (g.y + row);
            std::copy_n(bitmaps[i].data() + static_cast<std::size_t>(row) * g.width, g.width,
                        coverage_.data() + static_cast<std::size_t>(atlasRow) * width_ + g.x);
        }
        g.y = height_ - (g.y + g.height);
    }
}

const FontAtlas::Glyph& FontAtlas::glyph(char c) const {
    if (c < kFirst || c > kLast) {
        c = '?';
    }
    return glyphs_[static_cast<std::size_t>(c - kFirst)];
}

int FontAtlas::lineWidth(std::string_view line) const {
    int width = 0;
    for (char c : line) {
        width += glyph(c).advance;
    }
    return width;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

}  // namespace engine
