// UpgradeZoneController: the pad beside the track where guns collected from gun
// gates park, and from where they go to the belt once the runner enters the zone.
//
// Design note. A gun arriving on the zone's trigger (tagged "Gun") is stopped (its
// tweens killed) and parked on the next slot of Areas, rising to 1.5 above it
// over 0.5 s. Guns park and are handed over in arrival order: the hand-over
// routine waits 0.2 s before each and raises OnGunCollect with it, which the belt
// takes. Each parked gun is handed over once: a second StartCollect carries on
// after the last gun handed over, and a gun parking once the hand-over has begun
// is handed over too, so a gun that reaches the pad after the runner is not left
// behind. The gun's parking move is killed before it is handed over, so the
// belt's jump has the gun to itself.
//
// More guns than slots park on the last slot (logged); with no slots at all the
// gun is refused (logged). A parked gun is never stopped again: its move to the
// slot may take it out of the trigger and back in. A thrown gun (it carries a
// Throwable) flying past the pad is not a collected gun and is left alone. The
// zone's trigger meets the travelling guns through their kinematic bodies; the
// zone needs none of its own.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Collider;
}

namespace game {

class UpgradeZoneController final : public engine::Component {
    ENGINE_COMPONENT(UpgradeZoneController)

  public:
    // The tag of the guns the zone parks.
    static constexpr const char* kGunTag = "Gun";

    // ==== Static events ====
    // Hands one parked gun to the belt.
    static inline engine::Event<engine::SceneObject&> OnGunCollect;

    // ==== Tuning fields ====
    std::vector<engine::Ref<engine::SceneObject>> Areas;  // the parking slots, in order of use

    // ==== Run-time state ====
    int areaIndex = 0;                                   // next free slot
    std::vector<engine::Ref<engine::SceneObject>> guns;  // parked guns, in order of arrival

    // Fields of scene files: Areas.
    static void describe(engine::FieldTable<UpgradeZoneController>& f);

    // Parks `gun` on the next slot: it joins guns, goes under the slot and rises
    // to 1.5 above it over 0.5 s.
    void AddGunToArea(engine::SceneObject& gun);
    // Starts handing the parked guns to the belt, 0.2 s apart.
    void StartCollect();

  protected:
    // Makes room for a gun on every slot while the level loads.
    void onCreate() override;
    // A gun reaching the pad is stopped and parked.
    void onContactEnter(engine::Collider& other) override;

  private:
    // The hand-over routine: for each gun not yet handed over, waits 0.2 s and
    // raises OnGunCollect.
    engine::Routine CollectGuns();
    // True when `gun` is among the parked guns.
    bool IsParked(const engine::SceneObject& gun) const;
    // Starts the hand-over routine unless it runs.
    void ContinueHandOver();

    bool handingOver = false;       // StartCollect ran
    std::size_t handedOver = 0;     // guns handed over so far, from the front of guns
    engine::RoutineHandle collect;  // the running hand-over routine
};

}  // namespace game
