// The merge clicker mode's own component types: the game controller, the ball,
// the gameplay panel with its tap button and the two purchase cards. The mode
// registers the shared subsystems first (game/modes/GameModes.cpp).
#pragma once

namespace engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace engine

namespace game {

// Registers the merge clicker mode's own types.
void registerMergeClickerTypes(engine::ComponentRegistry& components,
                               engine::AssetRegistry& assets);

}  // namespace game
