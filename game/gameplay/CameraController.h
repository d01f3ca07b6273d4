// CameraController: the camera rig's switch between its two views, the animator
// states "Runner" (behind and above the hand) and "UpgradeZone" (the parked guns
// and the belt in view). The run's start and the zone's exit show "Runner", the
// zone's entrance "UpgradeZone". The rig's animator, on the same object, fades
// between them over transitionTime (0 jumps), so the camera glides instead of
// cutting.
#pragma once

#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class CameraController final : public engine::Component {
    ENGINE_COMPONENT(CameraController)

  public:
    // The rig's view while running.
    static constexpr const char* kRunnerState = "Runner";
    // The rig's view inside the upgrade zone.
    static constexpr const char* kUpgradeZoneState = "UpgradeZone";

    // ==== Tuning fields ====
    float transitionTime = 0.6f;  // seconds of the fade between views; 0 cuts

    // Fields of scene files: transitionTime.
    static void describe(engine::FieldTable<CameraController>& f);

    // ==== Handlers ====
    // The run started: the runner's view.
    void ChangeCamStart();
    // The upgrade zone was entered: the zone's view.
    void ChangeCam();
    // The upgrade zone's exit was touched: the runner's view again.
    void ChangeCamBack();

  protected:
    // Finds the rig's animator on this object.
    void onCreate() override;
    // Subscribes to the runner's start and the zone's entrance and exit.
    void onEnable() override;
    // Removes those subscriptions.
    void onDisable() override;

  private:
    // Fades the rig's animator to `state`.
    void Show(std::string_view state);

    engine::Ref<engine::Animator> anim;  // the rig's animator
};

}  // namespace game
