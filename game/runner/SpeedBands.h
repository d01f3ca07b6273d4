// SpeedBands: a strip on the track, tagged "SpeedBand", that changes the player's
// forward speed while it is touched (the change itself is the player's). Its
// texture scrolls one way for slow bands and the other way for fast ones, so the
// player can read the band from a distance.
#pragma once

#include <cstdint>

#include "engine/assets/FieldTable.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

// The kind of a speed band; the numbers are the values in scene files.
enum class SpeedBandType : int32_t {
    slow = 0,  // the player runs 1 slower while on it
    fast = 1,  // the player runs 2 faster while on it
};

class SpeedBands final : public engine::Component {
    ENGINE_COMPONENT(SpeedBands)

  public:
    // Texture widths per second the band's texture scrolls.
    static constexpr float kScrollSpeed = 0.2f;

    SpeedBandType speedBandType = SpeedBandType::slow;  // which way the speed goes

    // Fields of scene files: speedBandType.
    static void describe(engine::FieldTable<SpeedBands>& f);

  protected:
    // Finds its own mesh renderer (logged when there is none).
    void onFirstFrame() override;
    // Scrolls the first material of its own renderer along x: +0.2/s slow, -0.2/s fast.
    void onFrame() override;

  private:
    engine::Ref<engine::MeshRenderer> renderer_;  // the renderer whose texture scrolls
};

}  // namespace game
