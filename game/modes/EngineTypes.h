// The engine's component and asset types that the game's files name: drawing,
// physics, UI widgets, sound, animation and splines. Every mode registers them.
#pragma once

namespace engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace engine

namespace game {

// Registers the engine types every mode's files may name.
void registerEngineTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets);

}  // namespace game
