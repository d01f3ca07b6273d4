// TextMesh: text standing in the world (numbers on things, floating rewards),
// facing the object's -z like a quad. Given a box (world units), it can wrap at
// spaces to the box's width and shrink (auto-size) until it fits the box.
//
// The box sits where the lines do: centred up and down on the object, and across
// it from the object to the right (Left), around it (Center) or to its left (Right).
#pragma once

#include <algorithm>
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/FontFace.h"
#include "engine/render/RenderSlot.h"
#include "engine/render/TextFit.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Component.h"

namespace engine {

// Where lines sit against the object's position; in files, its integer value.
enum class TextAlignment {
    Left = 0,    // lines start at the object
    Center = 1,  // lines are centred on the object
    Right = 2,   // lines end at the object
};

class TextMesh : public Component {
    ENGINE_COMPONENT(TextMesh)

  public:
    const std::string& text() const { return text_; }            // the text ("\n" breaks lines)
    void setText(std::string text) { text_ = std::move(text); }  // sets the text
    float size() const { return size_; }                         // line height in world units
    void setSize(float size) { size_ = std::max(0.0f, size); }   // sets the line height (>= 0)
    Color color() const { return color_; }                       // the letters' colour
    void setColor(Color color) { color_ = color; }               // sets the colour
    TextAlignment alignment() const { return alignment_; }       // line placement
    void setAlignment(TextAlignment a) { alignment_ = a; }       // sets the line placement
    FontFace fontFace() const { return fontFace_; }              // the typeface drawn in
    void setFontFace(FontFace face) { fontFace_ = face; }        // sets the typeface
    // The box the text fits in, world units; a side of 0 leaves that side unbounded.
    Vec2 boxSize() const { return boxSize_; }
    void setBoxSize(Vec2 box) { boxSize_ = {std::max(0.0f, box.x), std::max(0.0f, box.y)}; }
    // Auto-size (line heights between minFontSize and maxFontSize) and wrapping.
    TextFit fit() const { return {autoSize_, minFontSize_, maxFontSize_, wrap_}; }
    void setFit(const TextFit& fit);  // sets auto-size and wrapping (sizes below 0 read as 0)
    // The lines, the line height drawn at and the fit of the text in its box,
    // measured with `font` (the metrics of its face).
    TextLayout layout(const FontMetrics& font) const;

    // Fields in files: text, size, color, alignment, boxSize, autoSize, minFontSize,
    // maxFontSize, wrap.
    static void describe(FieldTable<TextMesh>& f) {
        f.field("text", &TextMesh::text_);
        f.field("size", &TextMesh::size_);
        f.field("color", &TextMesh::color_);
        f.field("alignment", &TextMesh::alignment_);
        f.field("fontFace", &TextMesh::fontFace_);
        f.field("boxSize", &TextMesh::boxSize_);
        f.field("autoSize", &TextMesh::autoSize_);
        f.field("minFontSize", &TextMesh::minFontSize_);
        f.field("maxFontSize", &TextMesh::maxFontSize_);
        f.field("wrap", &TextMesh::wrap_);
    }

  protected:
    void onCreate() override;   // checks the box and the auto-size range
    void onEnable() override;   // joins the render list
    void onDisable() override;  // leaves the render list

  private:
    std::string text_;
    float size_ = 1.0f;
    Color color_ = Color::white();
    TextAlignment alignment_ = TextAlignment::Center;
    FontFace fontFace_ = FontFace::Regular;
    Vec2 boxSize_;
    bool autoSize_ = false;
    float minFontSize_ = 0.0f;
    float maxFontSize_ = 0.0f;
    bool wrap_ = false;
    RenderSlot renderSlot_;
};

}  // namespace engine
