// UISystem: lays out the canvases, keeps the hit and draw lists, and sends the
// primary pointer's events to the widgets.
//
// Design note. A layout pass (layoutNow) walks every live canvas, lowest
// sortOrder first, parents before children and children in sibling order, so the
// lists it builds run from the bottom of the screen's stack to the top: later
// siblings and deeper children are on top. The hit list holds the screen rect of
// every object whose widgets catch the pointer; a hit test scans it from the top
// down. A pass runs at the start of every frame (onInput), after the Pointer
// system applied the frame's events (UISystem::of adds the Pointer first, so it
// runs earlier) when needed (below), and again whenever a query finds the lists out of date: UIRect
// setters and widgets being enabled or disabled mark them so. Transforms moved
// by tweens are seen by the next pass.
//
// The start of a frame lays out only when something asked for it: a list marked
// out of date, a resized screen or a new safe area, or a finger on the screen
// (tweened widgets mark nothing, so the hit rects a press reads are taken fresh).
// A pass with nothing changed places every rect where it already is, so a
// skipped pass changes nothing; the renderer's lists are laid out when it asks.
// A pass allocates nothing once its lists have grown: the canvases are sorted in
// place and the scratch lists are kept.
//
// World canvases (panels in the scene) get lists of their own, so the screen's
// lists, and a scene without world panels, cost what they did. Their rects are in
// canvas units and their draw items carry the canvas, so a panel whose object
// moves (a gate, a tweened crate) needs no new pass: the renderer and the hit
// test read the canvas's matrix when they need it. A hit test tries the screen
// first (it is drawn on top), then turns the point into the main camera's ray and
// meets every panel's plane: the nearest panel with a catching widget at that
// spot wins. A plane behind the camera, past its far clip or along the ray is
// never hit.
//
// The raw pointer is not consumed here: game code reads Pointer whether or not
// the finger is over a widget, and asks pointerOverUI() when it cares.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/System.h"
#include "engine/screen/Screen.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Canvas;
class Image;
class Pointer;
class Text;
class TextInput;
class Widget;

// One thing for the renderer to draw, bottom to top: an image or a text over a rect.
struct UIDrawItem {
    PixelRect rect;      // the widget's rect in screen pixels (canvas units on a world canvas)
    Ref<Image> image;    // set for an image
    Ref<Text> text;      // set for a text
    Ref<Canvas> canvas;  // the world canvas it stands on; null on the screen
};

class UISystem final : public System {
  public:
    // Use UISystem::of; the world's UI system is made there.
    explicit UISystem(World& world) : world_(&world) {}

    // The world's UI system, added on first use (after the world's Pointer).
    static UISystem& of(World& world);

    // Lays out every canvas now and rebuilds the hit and draw lists.
    void layoutNow();
    // Says the lists are out of date (UIRect setters and widget changes call it).
    void markDirty() {
        screenDirty_ = true;
        worldDirty_ = true;
    }
    // The topmost object under a screen point whose widgets catch the pointer, or
    // null: on the screen canvases, else on the nearest world canvas the main
    // camera sees there.
    SceneObject* hitTest(Vec2 screenPoint);
    // True while the primary pointer is down (or lifted this frame) over such a widget.
    bool pointerOverUI();
    // What to draw, bottom to top, laid out now (the renderer's end-of-frame input).
    const std::vector<UIDrawItem>& drawList();
    // What to draw on world canvases, laid out now: canvas by canvas, each bottom
    // to top; rects in canvas units, drawn through the item's canvas worldMatrix.
    const std::vector<UIDrawItem>& worldDrawList();
    // The text input being edited (the keyboard types into it), or null.
    TextInput* focusedInput() const;
    // Ends the focused input's edit (it raises onEndEdit), as a press elsewhere does;
    // the keyboard's Enter. Nothing happens when no input is focused.
    void endEdit() { focus(nullptr); }

    // Lays out and dispatches the frame's pointer events.
    void onInput(World& world) override;

  private:
    friend class Canvas;
    friend class TextInput;

    struct Hit {
        PixelRect rect;  // screen pixels, or canvas units on a world canvas
        Ref<SceneObject> object;
    };
    // The hit entries of one world canvas: worldHits_[begin, end).
    struct Panel {
        Ref<Canvas> canvas;
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    // Where a layout pass writes: the screen's lists or the world canvases'.
    struct Lists {
        std::vector<UIDrawItem>& draws;
        std::vector<Hit>& hits;
        const Canvas* world;  // the world canvas being laid out; null on the screen
    };
    using Hook = void (Widget::*)(const PointerEvent&);
    // The screen a screen-canvas pass was laid out for.
    struct ScreenShape {
        int width = 0;
        int height = 0;
        PixelRect safeArea;
        bool operator==(const ScreenShape&) const = default;
    };

    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    void focus(TextInput* input);

    bool needsLayout(const Pointer& pointer) const;
    void sortCanvases();
    void layoutScreen();
    void layoutWorld();
    void layoutChildren(Transform& parent, const RectFrame& frame, Lists& lists);
    void collect(const std::vector<Ref<Widget>>& widgets, const PixelRect& rect,
                 SceneObject& object, Lists& lists);
    SceneObject* worldHitTest(Vec2 screenPoint);
    void dispatch(const PointerEvent& event);
    void press(const PointerEvent& event);
    void release(const PointerEvent& event);
    SceneObject* handlerAt(Vec2 screenPoint);
    void send(SceneObject& target, const PointerEvent& event, Hook hook, const char* hookName);
    void logThrow(const Ref<Widget>& widget, const char* hookName, const char* what);

    World* world_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Hit> hits_;
    std::vector<UIDrawItem> draws_;
    std::vector<Hit> worldHits_;
    std::vector<Panel> panels_;
    std::vector<UIDrawItem> worldDraws_;
    Ref<SceneObject> pressed_;
    Ref<TextInput> focused_;
    std::vector<Ref<Widget>> canvasWidgets_;  // scratch: the widgets of the canvas being laid out
    std::vector<Ref<Widget>> receivers_;      // scratch: the widgets a pointer event goes to
    ScreenShape laidOutFor_;
    bool screenDirty_ = true;
    bool worldDirty_ = true;
};

}  // namespace engine
