/*
 * Keeps one screen per world and derives its safe area again from the stored request after each
 * change of size or request.
 */
#include "engine/screen/Screen.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace engine {

Screen& Screen::of(World& world) {
    if (Screen* s = world.system<Screen>()) {
        return *s;
    }
    return world.addSystem<Screen>();
}

void Screen::setSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    applySafeArea();
}

void Screen::setSafeArea(PixelRect area) {
    requested_ = area;
    applySafeArea();
}

void Screen::clearSafeArea() {
    requested_.reset();
    applySafeArea();
}

void Screen::applySafeArea() {
    float w = static_cast<float>(width_);
    float h = static_cast<float>(height_);
    if (!requested_) {
        safeArea_ = {0.0f, 0.0f, w, h};
        return;
    }
    const PixelRect& area = *requested_;
    float x0 = std::clamp(area.x, 0.0f, w);
    float y0 = std::clamp(area.y, 0.0f, h);
    // Using x0 as the lower bound keeps the width from going negative: x 1200, width 100 on a 1080
    // wide screen gives x0 = x1 = 1080, width 0.
    float x1 = std::clamp(area.x + area.width, x0, w);
    float y1 = std::clamp(area.y + area.height, y0, h);
    safeArea_ = {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
