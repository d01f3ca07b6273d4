// BandTextureMover: scrolls a shared band material's main texture along -x, so
// every object drawn with that material scrolls together, whichever of them
// carries the component.
#pragma once

#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace game {

class BandTextureMover final : public engine::Component {
    ENGINE_COMPONENT(BandTextureMover)

  public:
    std::shared_ptr<engine::Material> bandMat;  // the shared material to scroll
    float speed = 0.0f;                         // texture widths per second

    // Fields of scene files: bandMat, speed.
    static void describe(engine::FieldTable<BandTextureMover>& f);

  protected:
    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace game
