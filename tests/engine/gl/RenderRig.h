// RenderRig: a virtual display, a hidden window with its context, and helpers to
// read the rendered pixels back, for the tests that draw.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/OpenGLRenderer.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/window/Window.h"
#include "tests/engine/gl/VirtualDisplay.h"

namespace test {

// A frame read back: RGBA rows bottom-up.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // The pixel at (x, y) from the bottom-left corner.
    std::array<int, 3> at(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

struct RenderRig {
    VirtualDisplay display;
    std::string problem;
    std::unique_ptr<engine::Window> window;

    // Opens a hidden `width` x `height` window when the display runs.
    RenderRig(int width, int height) {
        if (display.running()) {
            window = engine::Window::open({"test", width, height, true}, problem);
            VirtualDisplay::pinDrivers();
        }
    }

    // Renders `frames` frames of `world` (sized to the window) and reads the last back.
    Frame render(engine::World& world, engine::OpenGLRenderer& renderer, int frames = 1) {
        window->resizeScreen(world);
        for (int i = 0; i < frames; ++i) {
            world.runFrame();
        }
        Frame frame{engine::Screen::of(world).width(), engine::Screen::of(world).height(),
                    renderer.readPixels(world)};
        window->swap();
        return frame;
    }
};

}  // namespace test
