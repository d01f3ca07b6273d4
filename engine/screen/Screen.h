// Screen: the size of the screen in pixels and its safe area.
//
// Headless runs set it by hand (1080 x 1920 portrait by default); the app sets it
// from the window. Pixel coordinates have their origin at the bottom-left corner,
// x to the right and y up.
#pragma once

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
    // Resizes; the safe area resets to the whole screen.
    void setSize(int width, int height);
    // The part of the screen not covered by notches and rounded corners.
    const PixelRect& safeArea() const { return safeArea_; }
    // Sets the safe area (clipped to the screen).
    void setSafeArea(PixelRect area);

  private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    PixelRect safeArea_{0.0f, 0.0f, static_cast<float>(kDefaultWidth),
                        static_cast<float>(kDefaultHeight)};
};

}  // namespace engine
