// The user interface's component types: the panel manager, every panel, the
// level routing, the upgrade buttons and the level-up slider, the safe-area
// fitter, the recording panel and the developer page. Every mode that shows the
// shared panels registers them.
#pragma once

namespace engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace engine

namespace game {

// Registers the panels and the other UI components.
void registerUITypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets);

}  // namespace game
