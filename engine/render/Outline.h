// Outline: a coloured rim drawn around the renderers of its object, to pick it out
// from the scene. Disable it to hide the rim.
#pragma once

#include <algorithm>

#include "engine/assets/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class Outline : public Component {
    ENGINE_COMPONENT(Outline)

  public:
    float width() const { return width_; }                          // rim width in screen pixels
    void setWidth(float width) { width_ = std::max(0.0f, width); }  // sets the width (>= 0)
    Color color() const { return color_; }                          // rim colour
    void setColor(Color color) { color_ = color; }                  // sets the rim colour

    // Fields in files: width, color.
    static void describe(FieldTable<Outline>& f) {
        f.field("width", &Outline::width_);
        f.field("color", &Outline::color_);
    }

  private:
    float width_ = 4.0f;
    Color color_ = Color::white();
};

}  // namespace engine
