// DragHint: the start panel's "drag to steer" hand, sliding left and right about
// its place in the layout until the level starts.
//
// Design note. It moves its UIRect's position (canvas units) on a sine of real
// time, so the hint keeps moving whatever the time scale; the place it swings
// about is the rect's position on its first frame.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace game {

class DragHint final : public engine::Component {
    ENGINE_COMPONENT(DragHint)

  public:
    float distance = 180.0f;  // canvas units from the middle to either end of the swing
    float period = 1.6f;      // seconds of a whole swing, there and back

    // Fields of scene files: distance, period.
    static void describe(engine::FieldTable<DragHint>& f);

    // The offset from the middle after `seconds` of swinging.
    float OffsetAt(float seconds) const;

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    engine::Vec2 home;
    float elapsed = 0.0f;
};

}  // namespace game
