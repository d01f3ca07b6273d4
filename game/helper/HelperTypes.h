// The helper library's component types (the editor controller). Every mode
// registers them.
#pragma once

namespace engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace engine

namespace game {

// Registers the helper library's components.
void registerHelperTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets);

}  // namespace game
