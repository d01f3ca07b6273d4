// FontAtlas: the printable ASCII characters of every font face, rasterised once by
// FreeType into one coverage image (one byte a pixel, rows bottom-up), with each
// face's metrics to lay lines out.
//
// Design note. The game writes letters, digits, "+", "%", "?" and line breaks, all
// within printable ASCII, so one small atlas at a single pixel size covers it;
// other sizes scale the quads. A character outside the set is drawn as "?". All
// faces share the one image, so glyph quads of any face sample one texture and
// still batch together. A face whose file cannot be read borrows the regular
// face's glyphs and metrics (fallbacks() says so, once), so a text asking for it
// is still drawn; only a regular face that cannot be read leaves nothing to draw.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontFace.h"

namespace engine {

class FontAtlas {
  public:
    static constexpr char kFirst = ' ';  // first character in the atlas
    static constexpr char kLast = '~';   // last character in the atlas
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDisplayFont =
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

    // The font file of each face, by FontFace value.
    using Files = std::array<std::string, kFontFaceCount>;

    // One character's place in the atlas and on the line, in atlas pixels.
    struct Glyph {
        int x = 0, y = 0;           // bottom-left corner in the atlas
        int width = 0, height = 0;  // bitmap size
        int left = 0;               // pen to the bitmap's left edge
        int top = 0;                // baseline to the bitmap's top edge
        int advance = 0;            // pen movement
    };

    // The shipped faces: DejaVu Sans (regular) and Comfortaa Bold (display).
    static Files defaultFiles() { return {kDefaultFont, kDisplayFont}; }

    // Rasterises `files` at `pixelSize`; when the regular face fails problem() says
    // why and nothing draws.
    explicit FontAtlas(const Files& files = defaultFiles(), int pixelSize = 64);

    const std::string& problem() const { return problem_; }  // why nothing draws, or ""
    // One line for each face that could not be read and uses the regular face instead.
    const std::vector<std::string>& fallbacks() const { return fallbacks_; }
    int width() const { return width_; }                                // atlas width in pixels
    int height() const { return height_; }                              // atlas height in pixels
    const std::vector<uint8_t>& coverage() const { return coverage_; }  // rows bottom-up
    int pixelSize() const { return pixelSize_; }  // the size glyphs were drawn at
    // Baseline to baseline in `face`.
    int lineHeight(FontFace face = FontFace::Regular) const { return faceOf(face).lineHeight; }
    // Baseline to the top of the line in `face`.
    int ascent(FontFace face = FontFace::Regular) const { return faceOf(face).ascent; }
    // The glyph drawn for `c` in `face` ("?" for characters outside the atlas).
    const Glyph& glyph(char c, FontFace face = FontFace::Regular) const;
    // Pen advance of one line of `text` in `face`, in atlas pixels.
    int lineWidth(std::string_view line, FontFace face = FontFace::Regular) const;

  private:
    // One face's metrics and glyphs.
    struct Face {
        int lineHeight = 0, ascent = 0;
        std::array<Glyph, kLast - kFirst + 1> glyphs{};
    };

    const Face& faceOf(FontFace face) const;

    std::string problem_;
    std::vector<std::string> fallbacks_;
    int pixelSize_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> coverage_;
    std::array<Face, kFontFaceCount> faces_{};
};

// The lines of `text`, split at "\n".
std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace engine
