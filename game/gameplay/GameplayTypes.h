// The gun-hand gameplay's component types: the hand and the belt, gun gates and
// the upgrade zone, the experience machine, layered gates, glass panes, coin
// stubs and bowls, stickmen and the track visuals.
#pragma once

namespace engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace engine

namespace game {

// Registers the gun-hand gameplay's components.
void registerGameplayTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets);

}  // namespace game
