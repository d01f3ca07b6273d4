// FontAtlas: the printable ASCII characters of a TrueType font, rasterised once by
// FreeType into one coverage image (one byte a pixel, rows bottom-up), with the
// metrics to lay lines out.
//
// Design note. The game writes letters, digits, "+", "%", "?" and line breaks, all
// within printable ASCII, so one small atlas at a single pixel size covers it;
// other sizes scale the quads. A character outside the set is drawn as "?".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FontAtlas {
  public:
    static constexpr char kFirst = ' ';  // first character in the atlas
    static constexpr char kLast = '~';   // last character in the atlas
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // One character's place in the atlas and on the line, in atlas pixels.
    struct Glyph {
        int x = 0, y = 0;           // bottom-left corner in the atlas
        int width = 0, height = 0;  // bitmap size
        int left = 0;               // pen to the bitmap's left edge
        int top = 0;                // baseline to the bitmap's top edge
        int advance = 0;            // pen movement
    };

    // Rasterises `fontFile` at `pixelSize`; on failure problem() says why and nothing draws.
    explicit FontAtlas(const std::string& fontFile = kDefaultFont, int pixelSize = 64);

    const std::string& problem() const { return problem_; }             // why loading failed, or ""
    int width() const { return width_; }                                // atlas width in pixels
    int height() const { return height_; }                              // atlas height in pixels
    const std::vector<uint8_t>& coverage() const { return coverage_; }  // rows bottom-up
    int pixelSize() const { return pixelSize_; }    // the size glyphs were drawn at
    int lineHeight() const { return lineHeight_; }  // baseline to baseline
    int ascent() const { return ascent_; }          // baseline to the top of the line
    // The glyph drawn for `c` ("?" for characters outside the atlas).
    const Glyph& glyph(char c) const;
    // Pen advance of one line of `text`, in atlas pixels.
    int lineWidth(std::string_view line) const;

  private:
    std::string problem_;
    int pixelSize_ = 0;
    int width_ = 0, height_ = 0;
    int lineHeight_ = 0, ascent_ = 0;
    std::vector<uint8_t> coverage_;
    std::array<Glyph, kLast - kFirst + 1> glyphs_{};
};

// The lines of `text`, split at "\n".
std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace engine
