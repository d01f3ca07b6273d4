// CollectZoneController: a zone that makes pieces of one resource type and hands
// them to the player standing in it.
//
// Design note. Production runs for the whole level, whether the player is there
// or not: a piece 1 s after the start, then one every resourceCreationTime
// seconds, while fewer than totalCapacity stand. A new piece grows from nothing
// in the zone and joins the stack (newest first) once grown, moving to its place
// at once rather than waiting in the middle for the next change. The stack stands
// on initialPosition, one piece height apart; the zone's max label shows exactly
// while the holder is full. A player with room takes the newest piece, then waits
// resourceCollectTime before the next.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec3.h"
#include "engine/render/TextMesh.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/templates/arcade_idle/ArcadeIdleResources.h"
#include "game/templates/arcade_idle/ZoneController.h"

namespace game {

class CollectZoneController final : public ZoneController {
    ENGINE_COMPONENT(CollectZoneController)

  public:
    // Seconds before the first piece, and of a piece's growth and stack moves.
    static constexpr float kFirstPieceDelay = 1.0f;
    static constexpr float kPieceTime = 0.1f;

    // Fields of scene files: the zone's, then the ones below.
    static void describe(engine::FieldTable<CollectZoneController>& f) {
        ZoneController::describe(f);
        f.field("createdResorucesParent", &CollectZoneController::createdResorucesParent);
        f.field("maxText", &CollectZoneController::maxText);
        f.field("resourceData", &CollectZoneController::resourceData);
        f.field("initialPosition", &CollectZoneController::initialPosition);
        f.field("totalCapacity", &CollectZoneController::totalCapacity);
        f.field("resourceTextField", &CollectZoneController::resourceTextField);
        f.field("createdResources", &CollectZoneController::createdResources);
    }

    engine::Routine BehaviourRoutine(engine::Ref<IdlePlayerController> player) override;
    // The pieces standing in the zone, newest first.
    const std::vector<engine::Ref<engine::SceneObject>>& Pieces() const { return createdResources; }

  protected:
    void onFirstFrame() override;

  private:
    engine::Routine ProduceRoutine();
    void ProducePiece();
    // A grown piece joins the stack.
    void PieceGrown(engine::Ref<engine::SceneObject> piece);
    void Restack();
    float CreationTime();

    engine::Ref<engine::SceneObject> createdResorucesParent;  // holds the made pieces
    engine::Ref<engine::SceneObject> maxText;                 // shown while the stack is full
    std::shared_ptr<ArcadeIdleResources> resourceData;        // the type made here
    engine::Vec3 initialPosition;                             // the bottom piece's local place
    int totalCapacity = 5;                                    // most pieces in the stack
    engine::Ref<engine::TextMesh> resourceTextField;          // the type's name
    std::vector<engine::Ref<engine::SceneObject>> createdResources;  // newest first
    int growing_ = 0;  // pieces made but not yet grown: they count against the capacity
};

}  // namespace game
