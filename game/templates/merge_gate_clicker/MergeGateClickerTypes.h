// The merge gate clicker's component types, for the mode's scene files.
#pragma once

namespace engine {
class ComponentRegistry;
class AssetRegistry;
}  // namespace engine

namespace game {

// Registers the merge area, the slots, the gates, the game controller and the buy button.
void registerMergeGateClickerTypes(engine::ComponentRegistry& components,
                                   engine::AssetRegistry& assets);

}  // namespace game
