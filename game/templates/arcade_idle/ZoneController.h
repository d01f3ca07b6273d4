// ZoneController: a marked floor area of the arcade idle levels. A zone waits
// until the player has stood in it long enough for its ring to fill, then runs
// its behaviour (a timed routine) for as long as the player stays. Collect zones
// and generate zones (buildings) are the two kinds.
//
// Design note. The ring is the floor renderer's own material: its "_Arc1" is the
// open arc in degrees, 360 an empty ring, 0 a full one (the material sets
// "_ArcOpenDegrees" so the renderer reads it that way). Entering tweens it to 0 at
// the controller's zoneFillSpeed; leaving kills that tween, stops the behaviour
// and empties the ring at once, so stepping out early hands nothing over and the
// ring restarts from empty. Leaving never touches the pieces' own moves: a piece
// already handed over finishes its move to whoever took it.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace game {

class IdlePlayerController;

class ZoneController : public engine::Component {
  public:
    // The ring's open arc in degrees when empty.
    static constexpr float kEmptyArc = 360.0f;
    // The ring's material property.
    static constexpr const char* kArcProperty = "_Arc1";
    // The tag of every zone's trigger.
    static constexpr const char* kZoneTag = "Zone";

    bool isZoneEnabled = false;                       // the player is inside and the ring started
    engine::Ref<engine::SceneObject> detectedPlayer;  // the player inside, if any

    // Fields of scene files shared by every kind of zone.
    template <class T>
    static void describe(engine::FieldTable<T>& f) {
        f.field("zoneSpriteRenderer", &ZoneController::zoneSpriteRenderer);
    }

    // What the zone does once its ring is full, for as long as the player stays.
    virtual engine::Routine BehaviourRoutine(engine::Ref<IdlePlayerController> player) = 0;
    // The player stepped in: the ring starts filling.
    virtual void TriggerEnterWithPlayer(IdlePlayerController& player);
    // The player stepped out: the ring empties and the behaviour stops.
    virtual void TriggerExitWithPlayer();

    // The ring's open arc now, in degrees (360 without a ring).
    float RingArc() const;

  protected:
    ZoneController() = default;
    void onDestroy() override;
    // Seconds of one transfer, from the level's game controller (logged once without one).
    float CollectTime();

    engine::Ref<engine::MeshRenderer> zoneSpriteRenderer;  // the floor ring
    engine::TweenHandle gateTween;                         // the ring filling, if it is
    engine::RoutineHandle gateRoutine;                     // the behaviour, if it runs

  private:
    void SetRingArc(float degrees);
    void RingFilled(engine::Ref<IdlePlayerController> player);
    float FillSpeed();
    // Logs once that the level has no arcade idle game controller.
    void MissingController(const char* what);

    bool missingControllerLogged_ = false;
};

}  // namespace game
