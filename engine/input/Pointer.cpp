/*
 * Queues pointer events as they are fed and applies them in order once per frame. onInput() first
 * clears what belonged to the previous frame, then apply() sends each event to press, moveTouch or
 * release, which update the finger list and, for the primary finger, the position, flags and event
 * list.
 */
#include "engine/input/Pointer.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace engine {

Pointer& Pointer::of(World& world) {
    if (Pointer* p = world.system<Pointer>()) {
        return *p;
    }
    return world.addSystem<Pointer>();
}

void Pointer::feedDown(Vec2 position, int64_t id) {
    queue_.push_back({PointerEventKind::Down, id, position});
}

void Pointer::feedMove(Vec2 position, int64_t id) {
    queue_.push_back({PointerEventKind::Move, id, position});
}

void Pointer::feedUp(Vec2 position, int64_t id) {
    queue_.push_back({PointerEventKind::Up, id, position});
}

void Pointer::onInput(World& world) {
    (void)world;
    // Lifted fingers stay listed for the frame of their release and are dropped here, before new
    // events arrive.
    std::erase_if(touches_, [](const Touch& t) { return t.releasedThisFrame; });
    for (Touch& t : touches_) {
        t.pressedThisFrame = false;
    }
    pressed_ = false;
    released_ = false;
    // With no press this frame, delta() measures from here: x going from 10 to 14 gives 4.
    frameStart_ = position_;
    primaryEvents_.clear();
    // Swap first: nothing fed while the queue is applied can land in it.
    std::vector<PointerEvent> events;
    events.swap(queue_);
    for (const PointerEvent& e : events) {
        apply(e);
    }
}

void Pointer::apply(const PointerEvent& event) {
    Touch* touch = heldTouch(event.id);
    switch (event.kind) {
        case PointerEventKind::Down:
            if (touch != nullptr) {
                moveTouch(*touch, event);  // a repeated press of a held finger is a move
            } else {
                press(event);
            }
            break;
        case PointerEventKind::Move:
            if (touch != nullptr) {
                moveTouch(*touch, event);
            }
            break;
        case PointerEventKind::Up:
            if (touch != nullptr) {
                release(*touch, event);
            }
            break;
    }
}

void Pointer::press(const PointerEvent& event) {
    // Fingers already lifted this frame don't count, so a lift and a new touch in one frame work
    // with multi-touch off.
    bool anyHeld = std::any_of(touches_.begin(), touches_.end(),
                               [](const Touch& t) { return !t.releasedThisFrame; });
    if (anyHeld && !multiTouch_) {
        return;
    }
    touches_.push_back({event.id, event.position, true, false});
    // A finger already held is not promoted when the primary lifts; the next accepted press takes
    // the role.
    if (!hasPrimary_) {
        hasPrimary_ = true;
        primaryId_ = event.id;
        pressed_ = true;
        position_ = event.position;
        frameStart_ = event.position;  // delta counts movement after the press only
        primaryEvents_.push_back(event);
    }
}

void Pointer::moveTouch(Touch& touch, const PointerEvent& event) {
    touch.position = event.position;
    if (isPrimary(event.id)) {
        position_ = event.position;
        // Built as a Move because a repeated Down also comes here, and readers must not see a
        // second press.
        primaryEvents_.push_back({PointerEventKind::Move, event.id, event.position});
    }
}

void Pointer::release(Touch& touch, const PointerEvent& event) {
    touch.position = event.position;
    touch.releasedThisFrame = true;
    if (isPrimary(event.id)) {
        hasPrimary_ = false;
        released_ = true;
        position_ = event.position;
        primaryEvents_.push_back(event);
    }
}

// Skips released entries, so an id that lifts and touches again within a frame gets a new entry.
// The pointer is valid only until touches_ next grows.
Touch* Pointer::heldTouch(int64_t id) {
    for (Touch& t : touches_) {
        if (t.id == id && !t.releasedThisFrame) {
            return &t;
        }
    }
    return nullptr;
}

}  // namespace engine
