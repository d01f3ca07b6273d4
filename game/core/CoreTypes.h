// The core's component and asset types: the game controller, the level manager,
// the audio controller, remote variables, the variable assets and the sound
// assets. Every mode registers them.
#pragma once

namespace engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace engine

namespace game {

// Registers the core's components and variable and sound assets, and the engine's
// audio clip and audio source types they use (unless already registered).
void registerCoreTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets);

}  // namespace game
