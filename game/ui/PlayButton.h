// PlayButton: the menu's play button. A press opens the level scene of the
// stored level through the scene's LevelController, which the menu keeps
// disabled so it waits for the press instead of opening the level by itself.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/ui/LevelController.h"

namespace game {

class PlayButton final : public engine::Component {
    ENGINE_COMPONENT(PlayButton)

  public:
    engine::Ref<LevelController> levelController;  // routes the stored level to its scene

    // Fields of scene files: levelController.
    static void describe(engine::FieldTable<PlayButton>& f);

    // Opens the level (the button's click).
    void Play();

  protected:
    void onCreate() override;
};

}  // namespace game
