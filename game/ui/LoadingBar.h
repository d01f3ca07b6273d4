// LoadingBar: the loading screen's bar, filling while the game opens the level.
//
// Design note. Scene loads happen between two frames, so there is no partial load
// to measure: the bar fills on real time, eased out, to 90% over `duration`
// and then creeps towards full, so it never stands still nor claims to be done
// before the level is there. It starts a little in: the game itself is up.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace game {

class LoadingBar final : public engine::Component {
    ENGINE_COMPONENT(LoadingBar)

  public:
    engine::Ref<engine::Image> fill;  // the bar's fill image (horizontal fill)
    float startFill = 0.2f;           // the fill on the first frame
    float duration = 1.0f;            // seconds to reach 90%

    // Fields of scene files: fill, startFill, duration.
    static void describe(engine::FieldTable<LoadingBar>& f);

    // The fill after `seconds`.
    float FillAt(float seconds) const;

  protected:
    void onFrame() override;

  private:
    float elapsed = 0.0f;
};

}  // namespace game
