// The component and asset types that the shipped scene, template and asset files
// may name. Every executable and test that loads those files registers them here.
#pragma once

namespace engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace engine

namespace app {

// Registers every shipped component and asset type.
void registerGameTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets);

}  // namespace app
