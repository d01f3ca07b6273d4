// The component and asset types of the game's core and helper library, for scene,
// template and asset files to name. Every executable and test that loads those
// files registers them through registerCoreTypes.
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
