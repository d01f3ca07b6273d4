// UpgradeZonEnterController: the upgrade zone's entrance, a child of the zone
// whose trigger meets the runner. The first time the runner (tagged "Player")
// touches it, the entrance sinks 3 units over 0.5 s, the zone starts handing its
// parked guns to the belt, the hand stops drawing (the animator of the runner's
// first child is disabled) and the runner raises OnUpgradeZoneEnter. Later touches
// do nothing; the zone's exit turns the hand's animator back on.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class UpgradeZoneController;

class UpgradeZonEnterController final : public engine::Component {
    ENGINE_COMPONENT(UpgradeZonEnterController)

  public:
    // The tag of the runner the entrance reacts to.
    static constexpr const char* kPlayerTag = "Player";

    // True once the runner has come through.
    bool IsEntered() const { return entered; }

  protected:
    // Finds the zone on the parent.
    void onCreate() override;
    // The runner's first touch opens the zone.
    void onContactEnter(engine::Collider& other) override;

  private:
    // Sinks the entrance, starts the hand-over, stops the hand and raises the event.
    void Enter(engine::SceneObject& player);
    // Disables the animator of the runner's first child (the hand).
    void StopHand(engine::SceneObject& player);
    // Has the runner raise OnUpgradeZoneEnter.
    void RaiseZoneEnter(engine::SceneObject& player);

    engine::Ref<UpgradeZoneController> zone;  // the parent's zone
    bool entered = false;                     // the runner came through
};

}  // namespace game
