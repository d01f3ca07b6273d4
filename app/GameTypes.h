// The component and asset types that the main mode's shipped scene, template and
// asset files may name (the runner's; every mode's come with its GameMode in
// game/modes/GameModes.h). Every executable and test that loads those files
// registers them here.
#pragma once

namespace engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace engine

namespace app {

// Registers every type of the main mode's files.
void registerGameTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets);

}  // namespace app
