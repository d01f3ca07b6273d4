// GenerateZoneController: a building. It lists the resource types and amounts it
// still needs, one line each on the floor in front of it ("Wood 5"), and takes
// fitting pieces from the player standing in its zone until every need is met.
//
// Design note. A delivered piece counts at once (so the player never hands over
// more than is needed) and its line changes when its move onto the pile ends;
// that is also when the game controller checks whether the level is done. A
// building that lists one type twice lowers each entry of that type still
// wanting pieces; an entry never goes below 0, so no line ever reads a negative
// amount. Delivered pieces pile up on creationZoneTarget, newest at the bottom.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec3.h"
#include "engine/render/TextMesh.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/templates/arcade_idle/ArcadeIdleResources.h"
#include "game/templates/arcade_idle/NeededResources.h"
#include "game/templates/arcade_idle/ZoneController.h"

namespace game {

class GenerateZoneController final : public ZoneController {
    ENGINE_COMPONENT(GenerateZoneController)

  public:
    // How a need line is laid out: the model's text size and box, a line apart.
    static constexpr float kLineFontSize = 6.0f;
    static constexpr float kUnitsPerFontPoint = 0.1f;
    static constexpr float kLineBoxWidth = 3.0f;
    static constexpr float kLineBoxHeight = 4.0f;

    engine::Ref<engine::SceneObject> creationZoneTarget;  // where delivered pieces pile up
    std::vector<NeededResources> neededResources;         // what the building still wants

    // Fields of scene files: the zone's, then the ones below.
    static void describe(engine::FieldTable<GenerateZoneController>& f) {
        ZoneController::describe(f);
        f.field("creationZoneTarget", &GenerateZoneController::creationZoneTarget);
        f.field("creationZoneTextField", &GenerateZoneController::creationZoneTextField);
        f.field("neededResources", &GenerateZoneController::neededResources);
        f.field("initialPosition", &GenerateZoneController::initialPosition);
        f.field("resourceBuildingZoneResources",
                &GenerateZoneController::resourceBuildingZoneResources);
    }

    engine::Routine BehaviourRoutine(engine::Ref<IdlePlayerController> player) override;
    // Takes a piece handed over by the player onto the pile.
    void PlaceNewItem(ResourceTuple resourceTuple);
    // True while some entry still wants a piece.
    bool NeedsAnything() const;
    // The text of a need line: the type's name, a space and the amount, "Wood 5".
    static std::string NeedLine(const NeededResources& entry);

  protected:
    void onFirstFrame() override;

  private:
    void BuildNeedLines();
    // Writes the lines of the entries of `resource`, then asks whether the level is done.
    void Delivered(const std::shared_ptr<ArcadeIdleResources>& resource);
    void Restack();

    std::vector<engine::Ref<engine::TextMesh>> neededResourcesTexts;  // a line per need
    engine::Ref<engine::TextMesh> creationZoneTextField;              // the lines' model
    std::vector<ResourceTuple> resourceBuildingZoneResources;         // delivered, newest first
    engine::Vec3 initialPosition;                                     // the bottom piece's place
};

}  // namespace game
