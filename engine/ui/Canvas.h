// Canvas: the root of a UI tree, scaling canvas units to screen pixels, or
// standing in the world as a flat panel (a world canvas).
//
// A screen canvas is laid out for a reference resolution (1080 x 1920 by default) and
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
//
// A world canvas (renderMode 1) is a panel in the scene: a slider on a gate, a
// label on a crate. Its size in canvas units is its reference resolution and its
// scale is 1, so its rects and font sizes come out in canvas units; its object's
// transform places it (the world scale is world units per canvas unit, e.g.
// 0.005) and may be anywhere in the hierarchy, so the panel rides with its gate.
// The panel is centred on the object's position, its front faces the object's -z
// (as sprites and text meshes do), and with faceCamera it turns to face the
// camera. Its rects are laid out relative to its centre, so a widget's transform
// is its true place in the world. World canvases are never in the screen's draw
// or hit lists: UISystem keeps their own, and hits come through the camera's ray.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/screen/Screen.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Camera;

// Where a canvas is drawn: over the screen, or as a panel in the scene.
enum class CanvasRenderMode { ScreenSpace = 0, WorldSpace = 1 };

class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)

  public:
    // The fields scene files may set.
    static void describe(FieldTable<Canvas>& f) {
        f.field("referenceResolution", &Canvas::referenceResolution_);
        f.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_);
        f.field("sortOrder", &Canvas::sortOrder_);
        f.field("renderMode", &Canvas::renderMode_);
        f.field("faceCamera", &Canvas::faceCamera_);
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
    // Over the screen or in the scene.
    CanvasRenderMode renderMode() const { return renderMode_; }
    // Moves the canvas between the screen and the scene.
    void setRenderMode(CanvasRenderMode mode);
    // True for a panel in the scene.
    bool isWorldSpace() const { return renderMode_ == CanvasRenderMode::WorldSpace; }
    // True when a world canvas turns its front to the camera.
    bool faceCamera() const { return faceCamera_; }
    // Turns a world canvas to the camera, or back to its object's rotation.
    void setFaceCamera(bool on) { faceCamera_ = on; }

    // Screen pixels per canvas unit for the current screen (1 for a world canvas).
    float scale() const;
    // The canvas size in canvas units (the screen divided by the scale; the
    // reference resolution for a world canvas).
    Vec2 size() const;
    // The whole screen, in pixels.
    PixelRect screenRect() const;
    // What the canvas's child rects are laid out in: from the bottom-left corner of
    // a screen canvas, from the centre of a world canvas.
    RectFrame frame() const;
    // Canvas units (origin at the bottom-left corner, x right, y up) to world space
    // (screen pixels for a screen canvas). A face-camera world canvas takes the
    // camera's rotation when one is given.
    Mat4 worldMatrix(const Camera* camera) const;
    // A world point in canvas units of this canvas's own object (its rotation, not a
    // face-camera one): where a widget under it sits on the canvas.
    Vec3 canvasPoint(Vec3 world) const;

  protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onEnable() override;
    void onDisable() override;

  private:
    friend class UISystem;
    friend class UIRect;
    void refresh();
    void markUIDirty();
    void checkPlacement();

    Vec2 referenceResolution_{static_cast<float>(Screen::kDefaultWidth),
                              static_cast<float>(Screen::kDefaultHeight)};
    float matchWidthOrHeight_ = 0.0f;
    int sortOrder_ = 0;
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpace;
    bool faceCamera_ = false;
};

}  // namespace engine
