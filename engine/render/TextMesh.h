// TextMesh: text standing in the world (numbers on things, floating rewards),
// facing the object's -z like a quad.
#pragma once

#include <algorithm>
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/render/FontFace.h"
#include "engine/render/RenderSlot.h"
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

    // Fields in files: text, size, color, alignment.
    static void describe(FieldTable<TextMesh>& f) {
        f.field("text", &TextMesh::text_);
        f.field("size", &TextMesh::size_);
        f.field("color", &TextMesh::color_);
        f.field("alignment", &TextMesh::alignment_);
        f.field("fontFace", &TextMesh::fontFace_);
    }

  protected:
    void onEnable() override;   // joins the render list
    void onDisable() override;  // leaves the render list

  private:
    std::string text_;
    float size_ = 1.0f;
    Color color_ = Color::white();
    TextAlignment alignment_ = TextAlignment::Center;
    FontFace fontFace_ = FontFace::Regular;
    RenderSlot renderSlot_;
};

}  // namespace engine
