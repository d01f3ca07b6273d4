// Text: a line (or lines) of text drawn in its rect, with a font size in canvas
// units, a colour, and its alignment across and up and down the rect. It can wrap
// at spaces to the rect's width and shrink (auto-size) until it fits the rect.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/render/FontFace.h"
#include "engine/render/TextFit.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Widget.h"

namespace engine {

// Where the lines sit between the top and the bottom of the rect (the horizontal
// placement is the TextAlignment text meshes use).
enum class VerticalAlignment : uint8_t {
    Top,
    Middle,
    Bottom,
};

class Text final : public Widget {
    ENGINE_COMPONENT(Text)

  public:
    static constexpr float kDefaultFontSize = 36.0f;  // canvas units

    // The fields scene files may set.
    static void describe(FieldTable<Text>& f) {
        f.field("text", &Text::text_);
        f.field("fontSize", &Text::fontSize_);
        f.field("color", &Text::color_);
        f.field("alignment", &Text::alignment_);
        f.field("verticalAlignment", &Text::verticalAlignment_);
        f.field("catchesPointer", &Text::catchesPointer_);
        f.field("fontFace", &Text::fontFace_);
        f.field("autoSize", &Text::autoSize_);
        f.field("minFontSize", &Text::minFontSize_);
        f.field("maxFontSize", &Text::maxFontSize_);
        f.field("wrap", &Text::wrap_);
    }

    const std::string& text() const { return text_; }            // the text shown
    void setText(std::string text) { text_ = std::move(text); }  // sets the text
    float fontSize() const { return fontSize_; }                 // glyph height in canvas units
    // Sets the font size; a size that is not positive is refused with a log line.
    void setFontSize(float size);
    Color color() const { return color_; }                                  // text colour
    void setColor(Color color) { color_ = color; }                          // sets the colour
    TextAlignment alignment() const { return alignment_; }                  // left, centre or right
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }  // sets it
    VerticalAlignment verticalAlignment() const { return verticalAlignment_; }  // top to bottom
    void setVerticalAlignment(VerticalAlignment v) { verticalAlignment_ = v; }  // sets it
    bool catchesPointer() const override { return catchesPointer_; }            // off by default
    // How the text fills its rect: auto-size between minFontSize and maxFontSize, wrap.
    TextFit fit() const { return {autoSize_, minFontSize_, maxFontSize_, wrap_}; }
    void setFit(const TextFit& fit);  // sets auto-size and wrapping (sizes below 0 read as 0)
    // The lines, the size drawn at and the fit of the text in a box of `box` canvas
    // units, measured with `font` (the metrics of its face).
    TextLayout layout(const FontMetrics& font, Vec2 box) const;
    void setCatchesPointer(bool on);  // makes the text block the pointer
    // The typeface the text is drawn in.
    FontFace fontFace() const { return fontFace_; }
    void setFontFace(FontFace face) { fontFace_ = face; }

  protected:
    void onCreate() override;
    void addDrawItems(std::vector<UIDrawItem>& out, const PixelRect& rect) const override;

  private:
    std::string text_;
    float fontSize_ = kDefaultFontSize;
    Color color_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Center;
    VerticalAlignment verticalAlignment_ = VerticalAlignment::Middle;
    bool catchesPointer_ = false;
    FontFace fontFace_ = FontFace::Regular;
    bool autoSize_ = false;
    float minFontSize_ = 0.0f;
    float maxFontSize_ = 0.0f;
    bool wrap_ = false;
};

}  // namespace engine
