#include "game/core/RemoteVariables.h"

#include "engine/analytics/Heron.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void RemoteVariables::onCreate() {
    if (instance) {
        world().destroy(object());
        return;
    }
    const engine::Heron& heron = engine::Heron::of(world());
    interstitialWaitTime = heron.remoteInt("interstitial_wait_time", kDefaultInterstitialWaitTime);
    interstitial_start_level =
        heron.remoteInt("interstitial_start_level", kDefaultInterstitialStartLevel);
    show_economy_button = heron.remoteBool("show_economy_button", kDefaultShowEconomyButton);
    instance = this;
    object().setSurvivesSceneLoad(true);
}

}  // namespace game
