// FillReveal: lets a picture made of several images fill from the left together
// with one bar image, as if it were one image. The level-completed panel's reward
// is a hand built of parts over its filling bar: each part shows as much of
// itself as lies left of the bar's fill edge.
//
// Design note. The parts are every Image under this object (its own included),
// found on the first frame; they should fill horizontally. Each frame, after the
// routines and tweens moved the bar, a part's fill is the share of its screen
// rect left of the edge at the bar's left + fill x width, so a part wholly left of
// it is whole and one wholly right of it is hidden.
#pragma once

#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace game {

class FillReveal final : public engine::Component {
    ENGINE_COMPONENT(FillReveal)

  public:
    engine::Ref<engine::Image> source;  // the bar whose fill the parts follow

    // Fields of scene files: source.
    static void describe(engine::FieldTable<FillReveal>& f);

    // The share of a part spanning [left, left + width) that lies left of `edge`.
    static float PartFill(float left, float width, float edge);
    // Makes room for the parts under this object now. Its panel calls this while
    // the scene loads: the first frame, which collects them, comes when it shows.
    void ReserveParts();

  protected:
    void onFirstFrame() override;
    void onAfterFrame() override;

  private:
    // The Images under `node`, its own included.
    static std::size_t CountParts(const engine::Transform& node);
    void CollectParts(engine::Transform& node);

    std::vector<engine::Ref<engine::Image>> parts;
};

}  // namespace game
