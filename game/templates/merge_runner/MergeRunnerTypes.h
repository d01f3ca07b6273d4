// The merge runner's component types, for the mode's scene files.
#pragma once

namespace engine {
class ComponentRegistry;
class AssetRegistry;
}  // namespace engine

namespace game {

// Registers the merge runner's slots, merge area, objects, game manager, runner
// and buy button.
void registerMergeRunnerTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets);

}  // namespace game
