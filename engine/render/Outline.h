// Outline: a coloured rim drawn around the renderers of its object, to pick it out
// from the scene. Disable it to hide the rim. With coversChildren it rims the
// renderers of the whole subtree too (an object built of several parts), unless a
// part carries an outline of its own.
#pragma once

#include <algorithm>

#include "engine/assets/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

class Outline : public Component {
    ENGINE_COMPONENT(Outline)

  public:
    float width() const { return width_; }                          // rim width in screen pixels
    void setWidth(float width) { width_ = std::max(0.0f, width); }  // sets the width (>= 0)
    Color color() const { return color_; }                          // rim colour
    void setColor(Color color) { color_ = color; }                  // sets the rim colour

    bool coversChildren() const { return coversChildren_; }    // rims the subtree too
    void setCoversChildren(bool on) { coversChildren_ = on; }  // sets whether it does

    // The outline that rims `object`'s renderers: its own, else the nearest
    // ancestor's that covers its children; null when none does.
    static const Outline* of(const SceneObject& object) {
        if (const auto* own = object.getComponent<Outline>()) {
            return own;
        }
        for (const Transform* up = object.transform().parent(); up != nullptr; up = up->parent()) {
            if (const auto* above = up->object().getComponent<Outline>()) {
                if (above->coversChildren()) {
                    return above;
                }
            }
        }
        return nullptr;
    }

    // Fields in files: width, color, coversChildren.
    static void describe(FieldTable<Outline>& f) {
        f.field("width", &Outline::width_);
        f.field("color", &Outline::color_);
        f.field("coversChildren", &Outline::coversChildren_);
    }

  private:
    float width_ = 4.0f;
    Color color_ = Color::white();
    bool coversChildren_ = false;
};

}  // namespace engine
