// MaxTextController: keeps the player's max label floating above and behind the
// player, upright and never turning with it, so it reads the same whichever way
// the player faces.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class MaxTextController final : public engine::Component {
    ENGINE_COMPONENT(MaxTextController)

  public:
    // Fields of scene files: none; the player is the label's parent.
    static void describe(engine::FieldTable<MaxTextController>&) {}

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    engine::Ref<engine::SceneObject> playerTransform;  // the label's parent
};

}  // namespace game
