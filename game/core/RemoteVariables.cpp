/*
 * Fills the static tuning values once from the remote configuration, then registers the component
 * and keeps its object across scene loads. Later copies find the instance set and leave before
 * touching the values.
 */
#include "game/core/RemoteVariables.h"

#include "engine/analytics/Heron.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

namespace {
// The asset's value, or `fallback` when no asset is set.
template <class Asset, class Value>
Value valueOr(const std::shared_ptr<Asset>& asset, Value fallback) {
    return asset ? asset->Value : fallback;
}
}  // namespace

void RemoteVariables::onCreate() {
    if (instance) {
        world().destroy(object());
        return;
    }
    const engine::Heron& heron = engine::Heron::of(world());
    // The asset only replaces the constant as the fallback: with no remote value and an asset of
    // 60, the result is 60, not 120.
    interstitialWaitTime =
        heron.remoteInt("interstitial_wait_time",
                        valueOr(interstitialWaitTimeDefault, kDefaultInterstitialWaitTime));
    interstitial_start_level =
        heron.remoteInt("interstitial_start_level",
                        valueOr(interstitialStartLevelDefault, kDefaultInterstitialStartLevel));
    show_economy_button = heron.remoteBool(
        "show_economy_button", valueOr(showEconomyButtonDefault, kDefaultShowEconomyButton));
    instance = this;
    object().setSurvivesSceneLoad(true);
}

}  // namespace game
