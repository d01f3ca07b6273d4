// The arcade idle mode's own component and asset types: the player, the zones,
// the mode's game controller, its camera and the resource assets. The mode
// registers the shared subsystems first (game/modes/GameModes.cpp).
#pragma once

namespace engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace engine

namespace game {

// Registers the arcade idle mode's own types.
void registerArcadeIdleTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets);

}  // namespace game
