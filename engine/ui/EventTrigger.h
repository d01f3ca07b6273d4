// EventTrigger: calls its pointer-down entries the moment the pointer presses on
// its rect (a "tap anywhere" area, a hold-to-aim zone), with the press position in
// screen pixels.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vec2.h"
#include "engine/ui/FreshOnCopy.h"
#include "engine/ui/Widget.h"

namespace engine {

class EventTrigger final : public Widget {
    ENGINE_COMPONENT(EventTrigger)

  public:
    // The pointer-down entries; wired in code (a copy starts with none).
    Event<Vec2>& onPointerDown() { return *onPointerDown_; }
    bool handlesPointer() const override { return true; }

  protected:
    void handlePointerDown(const PointerEvent& event) override;

  private:
    FreshOnCopy<Event<Vec2>> onPointerDown_;
};

}  // namespace engine
