// Screen: the size of the screen in pixels and its safe area.
//
// Headless runs set it by hand (1080 x 1920 portrait by default); the app sets it
// from the window. Pixel coordinates have their origin at the bottom-left corner,
// x to the right and y up.
//
// Design note. The safe area is what the platform reports; on the desktop nothing
// reports one, so it is the whole screen unless a developer asks for a rectangle
// (to see the UI under a notch). The asked-for rectangle is kept and applied again,
// clipped, after every resize: the window opening, fullscreen and the screenshot
// path all resize the screen and must not lose it.
#pragma once

#include <optional>

#include "engine/math/Vec2.h"
#include "engine/scene/System.h"

namespace engine {

class World;

// An axis-aligned rectangle in pixels.
struct PixelRect {
    float x = 0.0f;       // left edge
    float y = 0.0f;       // bottom edge
    float width = 0.0f;   // width in pixels
    float height = 0.0f;  // height in pixels
    // True when `p` lies inside (edges included).
    bool contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const PixelRect&) const = default;
};

class Screen final : public System {
  public:
    static constexpr int kDefaultWidth = 1080;   // portrait phone width
    static constexpr int kDefaultHeight = 1920;  // portrait phone height

    // The world's screen, added on first use.
    static Screen& of(World& world);

    int width() const { return width_; }    // width in pixels
    int height() const { return height_; }  // height in pixels
    // Resizes; the safe area becomes the asked-for one clipped to the new size, or
    // the whole screen when none was asked for.
    void setSize(int width, int height);
    // The part of the screen not covered by notches and rounded corners.
    const PixelRect& safeArea() const { return safeArea_; }
    // Asks for a safe area; it is clipped to the screen now and after every resize.
    void setSafeArea(PixelRect area);
    // Forgets the asked-for safe area: the whole screen is safe again.
    void clearSafeArea();
    // The asked-for safe area, unclipped; null when none was asked for.
    const PixelRect* requestedSafeArea() const { return requested_ ? &*requested_ : nullptr; }

  private:
    void applySafeArea();

    std::optional<PixelRect> requested_;
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    PixelRect safeArea_{0.0f, 0.0f, static_cast<float>(kDefaultWidth),
                        static_cast<float>(kDefaultHeight)};
};

}  // namespace engine
