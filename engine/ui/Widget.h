// Widget: the base of the UI components that sit on a rect (images, texts,
// buttons, event triggers, text inputs, joysticks).
//
// A widget is drawn and hit-tested with the rect of its object: its UIRect, or the
// whole screen on a canvas object. The UI system sends pointer events to the
// widgets that handle the pointer: a press goes to the nearest object, from the
// topmost rect under the pointer up through its parents, that has such a widget;
// that object then gets the drags and the release, and a click when the release
// is over it too.
#pragma once

#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "engine/screen/Screen.h"

namespace engine {

struct UIDrawItem;

class Widget : public Component {
  public:
    // True when this widget takes pointer events (press, drag, release, click).
    virtual bool handlesPointer() const { return false; }
    // True when the pointer over its rect stops here (hit tests and pointer-over-UI).
    virtual bool catchesPointer() const { return handlesPointer(); }

  protected:
    friend class UISystem;
    // ---- Pointer hooks (the primary pointer, screen pixels) ----
    virtual void handlePointerDown(const PointerEvent& event) { (void)event; }
    virtual void handlePointerDrag(const PointerEvent& event) { (void)event; }
    virtual void handlePointerUp(const PointerEvent& event) { (void)event; }
    virtual void handlePointerClick(const PointerEvent& event) { (void)event; }
    // Adds what the renderer draws for this widget over `rect` (screen pixels).
    virtual void addDrawItems(std::vector<UIDrawItem>& out, const PixelRect& rect) const {
        (void)out;
        (void)rect;
    }

    // Widgets overriding these call them first.
    void onEnable() override;
    void onDisable() override;
    // Tells the UI system that its hit and draw lists changed.
    void markUIDirty();
};

}  // namespace engine
