// Joystick: the floating on-screen stick. It appears where the pointer presses
// inside its area (this object's rect), follows the drag with its handle, and
// gives horizontal and vertical values in [-1, 1]: the handle's offset from the
// press point divided by the radius, kept within the unit circle. On release the
// values go back to 0 and the stick hides.
//
// The background (the ring) and the handle (the knob, usually its child) are
// widgets of their own; the joystick only moves them and shows or hides the
// background's object. The radius is in canvas units, so the stick keeps its
// size on the screen relative to the layout.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Widget.h"

namespace engine {

class Joystick final : public Widget {
    ENGINE_COMPONENT(Joystick)

  public:
    static constexpr float kDefaultRadius = 100.0f;  // canvas units

    // The fields scene files may set.
    static void describe(FieldTable<Joystick>& f) {
        f.field("radius", &Joystick::radius_);
        f.field("background", &Joystick::background_);
        f.field("handle", &Joystick::handle_);
    }

    float horizontal() const { return value_.x; }  // in [-1, 1], right is positive
    float vertical() const { return value_.y; }    // in [-1, 1], up is positive
    Vec2 value() const { return value_; }          // both, within the unit circle
    bool held() const { return held_; }            // the pointer is on the stick
    float radius() const { return radius_; }       // full deflection, in canvas units
    // Sets the radius; a radius that is not positive is refused with a log line.
    void setRadius(float radius);
    // Sets the ring shown at the press point (hidden while the stick is not held).
    void setBackground(Ref<UIRect> background);
    // Sets the knob that follows the drag.
    void setHandle(Ref<UIRect> handle) { handle_ = handle; }

    bool handlesPointer() const override { return true; }

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void handlePointerDown(const PointerEvent& event) override;
    void handlePointerDrag(const PointerEvent& event) override;
    void handlePointerUp(const PointerEvent& event) override;

  private:
    void release();
    void showBackground(bool on);
    float pixelRadius() const;

    float radius_ = kDefaultRadius;
    Ref<UIRect> background_;
    Ref<UIRect> handle_;

    bool held_ = false;
    Vec2 origin_;  // the press point in screen pixels
    Vec2 value_;
};

}  // namespace engine
