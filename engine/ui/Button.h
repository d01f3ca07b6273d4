// Button: raises onClick when the pointer presses and releases on it.
//
// A press on the button and a release elsewhere is no click, nor is a press
// elsewhere and a release on it. A button that is not interactable at the release
// does not click; it still catches the pointer.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/ui/FreshOnCopy.h"
#include "engine/ui/Widget.h"

namespace engine {

class Button final : public Widget {
    ENGINE_COMPONENT(Button)

  public:
    // The fields scene files may set.
    static void describe(FieldTable<Button>& f) { f.field("interactable", &Button::interactable_); }

    // Raised on every click; handlers are wired in code (a copy starts with none).
    Event<>& onClick() { return *onClick_; }
    bool interactable() const { return interactable_; }    // clicks only when true
    void setInteractable(bool on) { interactable_ = on; }  // turns clicking on or off
    bool handlesPointer() const override { return true; }

  protected:
    void handlePointerClick(const PointerEvent& event) override;

  private:
    bool interactable_ = true;
    FreshOnCopy<Event<>> onClick_;
};

}  // namespace engine
