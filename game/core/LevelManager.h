// LevelManager: places the current level's layout as a child of its own object
// when the level scene starts, or the tutorial layout until a level has been
// completed. Layouts cycle: level 1 uses the first, level C the last (C layouts),
// level C + 1 the first again.
#pragma once

#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class LevelManager final : public engine::Component {
    ENGINE_COMPONENT(LevelManager)

  public:
    std::vector<engine::Ref<engine::SceneObject>> Levels;  // level layout templates, in order
    engine::Ref<engine::SceneObject> TutorialLevel;        // tutorial layout template, or empty
    engine::Ref<engine::SceneObject> curLevel;             // the placed layout (run time)

    // Fields of scene files: Levels, TutorialLevel.
    static void describe(engine::FieldTable<LevelManager>& f);

  protected:
    void onCreate() override;
};

}  // namespace game
