// LevelSliderController: the level progress bar of the gameplay panel, with the
// current and the next level number. Progress is two numbers shared by the whole
// game: whoever tracks the run sets `maxValue` to the level's length and `value`
// to the distance covered; the game controller empties it when a level ends.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/WorldStatic.h"
#include "engine/ui/Image.h"

namespace game {

class LevelSliderController final : public engine::Component {
    ENGINE_COMPONENT(LevelSliderController)

  public:
    engine::Ref<engine::SceneObject> currentLevelText;  // shows the stored level
    engine::Ref<engine::SceneObject> nextLevelText;     // shows the level after it
    engine::Ref<engine::Image> slideFiller;             // the bar: the first child's image

    static inline engine::WorldStatic<float> value = 0.0f;     // progress so far
    static inline engine::WorldStatic<float> maxValue = 0.0f;  // progress at which the bar is full

    // Fields of scene files: currentLevelText, nextLevelText.
    static void describe(engine::FieldTable<LevelSliderController>& f);

    // The bar's fill for the shared progress: 0 at no progress, else value /
    // maxValue capped at 1.
    static float Fill();

  protected:
    void onCreate() override;
    void onEnable() override;
    void onFrame() override;
    void onDisable() override;
};

}  // namespace game
