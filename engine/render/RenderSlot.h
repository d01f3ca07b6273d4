// RenderSlot: where a drawn component sits in its world's render list. A copy
// (a component copied by instantiate) starts unlisted: the copy lists itself
// when it is enabled.
#pragma once

namespace engine {

class RenderSlot {
  public:
    RenderSlot() = default;
    RenderSlot(const RenderSlot&) {}
    RenderSlot& operator=(const RenderSlot&) { return *this; }

    // True while the component is in a render list.
    bool listed() const { return index_ >= 0; }

  private:
    friend class RenderList;
    int index_ = -1;
};

}  // namespace engine
