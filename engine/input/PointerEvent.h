// The plain data of pointer input: one pointer event and one finger on the screen.
#pragma once

#include <cstdint>

#include "engine/math/Vec2.h"

namespace engine {

// What happened to a pointer.
enum class PointerEventKind : uint8_t {
    Down,  // a finger touched (or the mouse button went down)
    Move,  // a held finger moved
    Up,    // the finger lifted
};

// One pointer event, in screen pixels (origin bottom-left, y up).
struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Down;  // what happened
    int64_t id = 0;                                  // the finger (0 for the mouse)
    Vec2 position;                                   // where, in screen pixels
    bool operator==(const PointerEvent&) const = default;
};

// One finger on the screen this frame.
struct Touch {
    int64_t id = 0;                  // the finger
    Vec2 position;                   // its latest position in screen pixels
    bool pressedThisFrame = false;   // it touched down this frame
    bool releasedThisFrame = false;  // it lifted this frame (listed until the next frame)
};

}  // namespace engine
