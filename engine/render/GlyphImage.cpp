#include "engine/render/GlyphImage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <type_traits>

namespace engine {

namespace {

using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, FT_Error (*)(FT_Library)>;
using FtFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FT_Error (*)(FT_Face)>;

// Renders the glyph at an em of `em` pixels; false when the face has no such glyph.
bool render(FT_Face face, FT_UInt index, int em) {
    return FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, em))) == 0 &&
           FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0 && face->glyph->bitmap.width > 0;
}

}  // namespace

// Glyphs of one font differ in how much of the em they ink, so the glyph is drawn
// once at an em of `pixels`, then again scaled so its inked box is `pixels` long.
GlyphImage GlyphImage::rasterise(const std::string& fontFile, uint32_t codepoint, int pixels) {
    GlyphImage image;
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        image.problem = "FreeType could not start";
        return image;
    }
    Library library(rawLibrary, &FT_Done_FreeType);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontFile.c_str(), 0, &rawFace) != 0) {
        image.problem = "font " + fontFile + " cannot be read";
        return image;
    }
    FtFace face(rawFace, &FT_Done_Face);
    const FT_UInt index = FT_Get_Char_Index(face.get(), codepoint);
    if (index == 0 || !render(face.get(), index, pixels)) {
        image.problem = "font " + fontFile + " has no character " + std::to_string(codepoint);
        return image;
    }
    const FT_Bitmap* bitmap = &face->glyph->bitmap;
    const int inked = static_cast<int>(std::max(bitmap->width, bitmap->rows));
    if (inked != pixels && !render(face.get(), index, pixels * pixels / inked)) {
        image.problem = "font " + fontFile + " cannot draw character " + std::to_string(codepoint);
        return image;
    }
    bitmap = &face->glyph->bitmap;
    image.width = static_cast<int>(bitmap->width);
    image.height = static_cast<int>(bitmap->rows);
    image.coverage.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int row = 0; row < image.height; ++row) {
        const uint8_t* src = bitmap->buffer + row * bitmap->pitch;
        image.coverage.insert(image.coverage.end(), src, src + image.width);
    }
    return image;
}

}  // namespace engine
