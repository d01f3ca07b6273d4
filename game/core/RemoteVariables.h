// RemoteVariables: reads the three tuning values of Heron's remote configuration
// once, when the first one is created, and keeps them in static fields for the
// rest of the run. Its object survives scene loads; a copy carried by a later
// scene destroys its own object on creation and reads nothing. A key the service
// has no value for takes its default from the default asset when one is set (so
// a tester can change it on the developer page before it is read), else from
// the constant.
#pragma once

#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WorldStatic.h"
#include "game/core/BoolVariable.h"
#include "game/core/IntVariable.h"

namespace game {

class RemoteVariables final : public engine::Component {
    ENGINE_COMPONENT(RemoteVariables)

  public:
    // Values used when the service has none (and before the first component reads).
    static constexpr int kDefaultInterstitialWaitTime = 120;
    static constexpr int kDefaultInterstitialStartLevel = 1;
    static constexpr bool kDefaultShowEconomyButton = false;

    // The live component; empty until the first one is created.
    static inline engine::WorldStatic<engine::Ref<RemoteVariables>> instance;
    // Remote "interstitial_wait_time".
    static inline engine::WorldStatic<int> interstitialWaitTime = kDefaultInterstitialWaitTime;
    // Remote "interstitial_start_level".
    static inline engine::WorldStatic<int> interstitial_start_level =
        kDefaultInterstitialStartLevel;
    // Remote "show_economy_button": the gameplay panel shows its economy button when true.
    static inline engine::WorldStatic<bool> show_economy_button = kDefaultShowEconomyButton;

    // ==== Defaults (scene data; optional) ====
    std::shared_ptr<IntVariable> interstitialWaitTimeDefault;    // "interstitial_wait_time"
    std::shared_ptr<IntVariable> interstitialStartLevelDefault;  // "interstitial_start_level"
    std::shared_ptr<BoolVariable> showEconomyButtonDefault;      // "show_economy_button"

    // Fields of scene files, named as the members above.
    static void describe(engine::FieldTable<RemoteVariables>& f) {
        f.field("interstitialWaitTimeDefault", &RemoteVariables::interstitialWaitTimeDefault);
        f.field("interstitialStartLevelDefault", &RemoteVariables::interstitialStartLevelDefault);
        f.field("showEconomyButtonDefault", &RemoteVariables::showEconomyButtonDefault);
    }

  protected:
    // Reads the remote values into the statics, or destroys this copy's object.
    void onCreate() override;
};

}  // namespace game
