// UIRig: a world with one canvas at the reference resolution, its pointer and UI
// system, and helpers to place rects and drive the pointer frame by frame.
#pragma once

#include "engine/input/Pointer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace test {

struct UIRig {
    engine::World world;
    engine::SceneObject& root = world.createObject("Canvas");
    engine::Canvas& canvas = root.addComponent<engine::Canvas>();
    engine::Pointer& pointer = engine::Pointer::of(world);
    engine::UISystem& ui = engine::UISystem::of(world);

    UIRig() {
        world.log().setStderr(false);
        world.log().setCapture(true);
    }

    // A rect whose bottom-left corner sits `position` canvas units from the parent's
    // bottom-left corner (anchors and pivot at the bottom-left).
    engine::UIRect& rect(const char* name, engine::Vec2 position, engine::Vec2 size,
                         engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.createObject(name, &(parent ? *parent : root).transform());
        auto& r = o.addComponent<engine::UIRect>();
        r.setAnchors({0, 0}, {0, 0});
        r.setPivot({0, 0});
        r.setSize(size);
        r.setPosition(position);
        return r;
    }

    // Presses at `down` in one frame and releases at `up` in the next.
    void tap(engine::Vec2 down, engine::Vec2 up) {
        pointer.feedDown(down);
        world.runFrame();
        pointer.feedUp(up);
        world.runFrame();
    }
};

// Counts the clicks of a button it is added to.
struct ClickCounter {
    int clicks = 0;
    void click() { ++clicks; }
};

}  // namespace test
