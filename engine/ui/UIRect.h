// UIRect: the rectangle of a UI widget inside its parent widget (or its canvas).
//
// Design note. The rectangle is described in canvas units by anchors (corners of
// the parent rect, as fractions of its size), a pivot (the rect's own reference
// point, as a fraction of its size), a position (the pivot's offset from the point
// the anchors give) and a size (what the rect adds to the span between its
// anchors: the whole size when the two anchors meet).
//
// The layout writes the pivot's place into the object's transform, relative to
// the parent's pivot; the canvas transform scales canvas units to screen pixels,
// so every widget's world position is its pivot in screen pixels. After the first
// layout the transform is the truth for the position: tweens and game code may
// move the transform directly (setScreenPosition is the same move), and a change
// of the parent's size or of the anchors moves the widget with its anchor point.
// Rotation and scale of the transform are the game's (pop and spin effects); hit
// tests and the renderer apply its world scale, not its rotation.
//
// Layout happens in UISystem::layoutNow (at the start of a frame that needs one, before the
// pointer is dispatched) and at once after every setter below. Only rects under a
// live Canvas are laid out; the children of an object without a UIRect are not.
//
// Under a world canvas the same layout gives canvas units around the canvas's
// centre, and the transform is the widget's place in the world; canvasRect is
// what is drawn and hit there. The screen-pixel calls (screenRect,
// screenPosition, setScreenPosition) are for widgets of screen canvases.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Ref.h"
#include "engine/screen/Screen.h"
#include "engine/ui/FreshOnCopy.h"

namespace engine {

class Canvas;
class Widget;

// A laid-out rect as its children see it: its size and pivot, in canvas units.
struct RectFrame {
    Vec2 size;   // width and height
    Vec2 pivot;  // the pivot as a fraction of the size (its children's origin)
};

class UIRect final : public Component {
    ENGINE_COMPONENT(UIRect)

  public:
    // The fields scene files may set.
    static void describe(FieldTable<UIRect>& f) {
        f.field("anchorMin", &UIRect::anchorMin_);
        f.field("anchorMax", &UIRect::anchorMax_);
        f.field("pivot", &UIRect::pivot_);
        f.field("position", &UIRect::position_);
        f.field("size", &UIRect::size_);
    }

    // ---- Layout fields ----
    Vec2 anchorMin() const { return anchorMin_; }  // lower-left anchor, fraction of the parent
    Vec2 anchorMax() const { return anchorMax_; }  // upper-right anchor, fraction of the parent
    void setAnchors(Vec2 min, Vec2 max);           // sets both anchors
    Vec2 pivot() const { return pivot_; }          // pivot, fraction of this rect's size
    void setPivot(Vec2 pivot);                     // sets the pivot
    Vec2 position() const;                         // the pivot's offset from the anchor point
    void setPosition(Vec2 position);               // sets that offset
    Vec2 size() const { return size_; }            // size beyond the anchors' span
    void setSize(Vec2 size);                       // sets that size

    // ---- Laid-out values ----
    Vec2 rectSize() const { return rectSize_; }  // width and height in canvas units
    // The rect in screen pixels (axis-aligned; the transform's world scale applied).
    PixelRect screenRect() const;
    // What the children of this rect are laid out in.
    RectFrame frame() const { return {rectSize_, pivot_}; }
    // The rect in canvas units of `canvas` (its bottom-left corner is the origin):
    // where a widget on a world canvas is drawn and hit.
    PixelRect canvasRect(const Canvas& canvas) const;
    // The pivot's place in screen pixels.
    Vec2 screenPosition() const;
    // Moves the pivot to a place in screen pixels (e.g. a coin flying to a label).
    void setScreenPosition(Vec2 screenPoint);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class UISystem;
    friend class Widget;
    // The widgets on this object, found again after one of them was enabled or disabled.
    // Room for a few is made with the rect (at load, or when copied), so a panel
    // first shown mid-game is laid out without growing it; more grow it once.
    struct WidgetList {
        static constexpr std::size_t kRoom = 4;  // the shipped objects carry at most two
        WidgetList() { items.reserve(kRoom); }
        std::vector<Ref<Widget>> items;
        bool stale = true;
    };

    const std::vector<Ref<Widget>>& widgets();
    void widgetsChanged() { widgets_->stale = true; }
    void place(const RectFrame& parent, Handle parentObject);
    void relayout();
    bool placeSelf();
    std::optional<RectFrame> parentFrame();
    void placeChildren();
    void markUIDirty();
    PixelRect rectAt(Vec2 pivotPoint, Vec2 scale) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 position_;
    Vec2 size_{100.0f, 100.0f};

    // Run-time layout state.
    Vec2 rectSize_;
    Vec2 anchorPoint_;  // the anchor point at the last layout, relative to the parent's pivot
    Handle parent_;     // the parent object at the last layout
    bool placed_ = false;
    FreshOnCopy<WidgetList> widgets_;
};

}  // namespace engine
