/*
 * Fills two registries with the core's types, components in one and assets in the other. The
 * engine's audio types go in first, each behind a lookup by its type name, so a caller that has
 * already added them is fine. The game's own types follow without such a lookup.
 */
#include "game/core/CoreTypes.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/core/AudioController.h"
#include "game/core/BoolVariable.h"
#include "game/core/ClampVariable.h"
#include "game/core/FloatListVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameController.h"
#include "game/core/IntListVariable.h"
#include "game/core/IntVariable.h"
#include "game/core/LevelManager.h"
#include "game/core/PitchAudioEvent.h"
#include "game/core/RemoteVariables.h"
#include "game/core/SimpleAudioEvent.h"
#include "game/core/StringVariable.h"
#include "game/core/UpgradeVariable.h"

namespace game {

void registerCoreTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets) {
    // The engine's audio types may already be registered by whoever sets up the
    // engine's own types; a name must be registered once.
    if (components.find(engine::AudioSource::kTypeName) == nullptr) {
        components.add<engine::AudioSource>();
    }
    if (assets.find(engine::AudioClip::kTypeName) == nullptr) {
        assets.add<engine::AudioClip>();
    }
    // None of the types from here down is looked up first. As a name must be registered once, call
    // this function once for a given pair of registries.
    components.add<AudioController>();
    components.add<RemoteVariables>();
    components.add<GameController>();
    components.add<LevelManager>();

    assets.add<BoolVariable>();
    assets.add<IntVariable>();
    assets.add<FloatVariable>();
    assets.add<StringVariable>();
    assets.add<ClampVariable>();
    assets.add<IntListVariable>();
    assets.add<FloatListVariable>();
    assets.add<UpgradeVariable>();
    assets.add<SimpleAudioEvent>();
    assets.add<PitchAudioEvent>();
}

}  // namespace game
