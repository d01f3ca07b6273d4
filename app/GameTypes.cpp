/*
 * Hands both registries to the main game mode, whose own registerTypes fills them.
 */
#include "app/GameTypes.h"

#include "game/modes/GameModes.h"

namespace app {

void registerGameTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets) {
    game::GameModes::main().registerTypes(components, assets);
}

}  // namespace app
