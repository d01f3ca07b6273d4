// The runner's component types: its game controller, the player, buff gates,
// obstacles, stackables, money pickups, the shooter and its pool, the level end.
#pragma once

namespace engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace engine

namespace game {

// Registers the runner's components.
void registerRunnerTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets);

}  // namespace game
