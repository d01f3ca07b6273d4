// Canvas: the root of a UI tree, scaling canvas units to screen pixels.
//
// The canvas is laid out for a reference resolution (1080 x 1920 by default) and
// scales with the screen: matchWidthOrHeight 0 keeps the reference width across
// the screen, 1 keeps the reference height, values between blend the two (in log
// space, so 0.5 treats a screen twice as wide and half as tall as the reference
// like the reference itself). The canvas covers the whole screen; its size in
// canvas units is the screen size divided by the scale.
//
// Put the canvas on a root object: it sets its own transform (position zero,
// scale = the canvas scale), and its children's UIRects are laid out in it. A
// UIRect on the canvas object itself is not laid out; widgets there cover the
// whole screen. Canvases with a higher sortOrder are drawn over lower ones and
// take the pointer first.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/screen/Screen.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)

  public:
    // The fields scene files may set.
    static void describe(FieldTable<Canvas>& f) {
        f.field("referenceResolution", &Canvas::referenceResolution_);
        f.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_);
        f.field("sortOrder", &Canvas::sortOrder_);
    }

    // The screen size the layout was made for, in canvas units.
    Vec2 referenceResolution() const { return referenceResolution_; }
    // Sets the reference resolution (both sides must be positive).
    void setReferenceResolution(Vec2 resolution);
    // 0: match the width, 1: match the height, in between: a blend.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    // Sets the match (clamped to [0, 1]).
    void setMatchWidthOrHeight(float match);
    // Drawing and pointer order among canvases (higher is on top).
    int sortOrder() const { return sortOrder_; }
    // Sets the sort order.
    void setSortOrder(int order);

    // Screen pixels per canvas unit for the current screen.
    float scale() const;
    // The canvas size in canvas units (the screen divided by the scale).
    Vec2 size() const;
    // The whole screen, in pixels.
    PixelRect screenRect() const;
    // What the canvas's child rects are laid out in.
    RectFrame frame() const { return {size(), {0.0f, 0.0f}}; }

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

  private:
    friend class UISystem;
    friend class UIRect;
    void refresh();
    void markUIDirty();

    Vec2 referenceResolution_{static_cast<float>(Screen::kDefaultWidth),
                              static_cast<float>(Screen::kDefaultHeight)};
    float matchWidthOrHeight_ = 0.0f;
    int sortOrder_ = 0;
};

}  // namespace engine
