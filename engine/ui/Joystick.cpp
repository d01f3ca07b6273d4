/*
 * Turns a press and drag into a stick value. A press sets the origin, drags are measured from it,
 * and a release or a disable clears the value and hides the background. Drags are ignored while
 * the stick is not held.
 */
#include "engine/ui/Joystick.h"

#include <cmath>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void Joystick::setRadius(float radius) {
    // Written as a negated test so that NaN is refused as well.
    if (!(radius > 0.0f)) {
        world().log().error("Joystick.radius " + std::to_string(radius) +
                                " is not positive; kept " + std::to_string(radius_),
                            object().name());
        return;
    }
    radius_ = radius;
}

void Joystick::setBackground(Ref<UIRect> background) {
    background_ = background;
    showBackground(held_);
}

// ==== Pointer ====

void Joystick::handlePointerDown(const PointerEvent& event) {
    held_ = true;
    origin_ = event.position;
    value_ = {};
    showBackground(true);
    if (UIRect* background = background_.get()) {
        background->setScreenPosition(origin_);
    }
    // Moved after the background: when the handle is its child, moving the background carries the
    // handle along.
    if (UIRect* handle = handle_.get()) {
        handle->setScreenPosition(origin_);
    }
}

void Joystick::handlePointerDrag(const PointerEvent& event) {
    if (!held_) {
        return;
    }
    float r = pixelRadius();
    Vec2 v = (event.position - origin_) * (1.0f / r);
    float length = v.length();
    // With a radius of 200 pixels, a drag 300 pixels right gives length 1.5; it is scaled back to
    // 1 and the handle stops 200 pixels from the origin.
    if (length > 1.0f) {
        v = v * (1.0f / length);
    }
    value_ = v;
    if (UIRect* handle = handle_.get()) {
        handle->setScreenPosition(origin_ + v * r);
    }
}

void Joystick::handlePointerUp(const PointerEvent& event) {
    (void)event;
    release();
}

void Joystick::release() {
    held_ = false;
    value_ = {};
    showBackground(false);
}

void Joystick::showBackground(bool on) {
    UIRect* background = background_.get();
    // Also reached from onDisable, when the background may itself be pending destruction.
    if (background != nullptr && !background->object().isDestroyPending()) {
        background->object().setActive(on);
    }
}

float Joystick::pixelRadius() const {
    // The area's world scale is screen pixels per canvas unit (the canvas scale included).
    float perUnit = std::abs(transform().lossyScale().x);
    // A radius of 100 at scale 2 is 200 pixels; a zero scale counts as 1, so the drag does not
    // divide by zero.
    return radius_ * (perUnit > 0.0f ? perUnit : 1.0f);
}

// ==== Lifecycle ====

void Joystick::onCreate() {
    if (!(radius_ > 0.0f)) {
        world().log().error("Joystick.radius " + std::to_string(radius_) +
                                " is not positive; using the default (fix the value in the file)",
                            object().name());
        radius_ = kDefaultRadius;
    }
}

void Joystick::onEnable() {
    Widget::onEnable();
    showBackground(held_);
}

void Joystick::onDisable() {
    release();
    Widget::onDisable();
}

}  // namespace engine
