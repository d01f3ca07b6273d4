/*
 * Adds the game's classes to two registries, components to one and assets to the other, so that
 * data files can refer to them. Each add takes the class itself as a template argument, which is
 * why the header of every registered class is included above. The function is one straight list:
 * apart from the two checks for the engine's audio types, no step looks at what an earlier one
 * did, and the groups are there for the reader. A new type needs its include and one add in the
 * matching registry.
 */
#include "game/GameTypes.h"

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
#include "game/core/RunnerGameController.h"
#include "game/core/SimpleAudioEvent.h"
#include "game/core/StringVariable.h"
#include "game/core/UpgradeVariable.h"
#include "game/gameplay/AmmoBeltController.h"
#include "game/gameplay/BeltController.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/CoinBowlController.h"
#include "game/gameplay/GunGateController.h"
#include "game/gameplay/gates/GlassController.h"
#include "game/gameplay/gates/GlassGateController.h"
#include "game/gameplay/gates/PlasticGateController.h"
#include "game/gameplay/gates/TargetGateController.h"
#include "game/gameplay/gates/WoodGateController.h"
#include "game/gameplay/GunLevelController.h"
#include "game/gameplay/HandGunActivater.h"
#include "game/gameplay/HoldSterController.h"
#include "game/gameplay/StickmanManager.h"
#include "game/gameplay/StubManager.h"
#include "game/gameplay/UpgradeZonEnterController.h"
#include "game/gameplay/UpgradeZoneController.h"
#include "game/gameplay/XpMachineManager.h"
#include "game/gameplay/effects/BandTextureMover.h"
#include "game/gameplay/effects/MaterialInstance.h"
#include "game/helper/EditorController.h"
#include "game/runner/EndGameManager.h"
#include "game/runner/MoneyCollectableController.h"
#include "game/runner/ObstacleController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/Shooter.h"
#include "game/runner/SpeedBands.h"
#include "game/runner/StackableController.h"
#include "game/runner/Throwable.h"
#include "game/runner/ThrowablePoolManager.h"
#include "game/runner/gate/DoubleGateManager.h"
#include "game/runner/gate/LayerGateController2.h"
#include "game/runner/gate/NormalGateController.h"
#include "game/ui/DragHint.h"
#include "game/ui/FillReveal.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/LevelCompletedPanel.h"
#include "game/ui/LevelController.h"
#include "game/ui/LevelProgressController.h"
#include "game/ui/LevelSliderController.h"
#include "game/ui/LoadingBar.h"
#include "game/ui/MainMenuPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PausePanel.h"
#include "game/ui/PlayButton.h"
#include "game/ui/SafeAreaFitter.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/RecordingPanel.h"
#include "game/ui/RunEarningsCounter.h"
#include "game/ui/SettingsMenuPanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SliderController.h"
#include "game/ui/StartPanel.h"
#include "game/ui/UpgradeButtonController.h"
#include "game/ui/UpgradePanel.h"
#include "game/ui/developer_page/ButtonData.h"
#include "game/ui/developer_page/ListPager.h"
#include "game/ui/developer_page/SetVariables.h"
#include "game/ui/developer_page/VariableManager.h"
#include "game/ui/developer_page/VariablesData.h"

namespace game {

// Call this once for a given pair of registries. Only the two engine audio types are looked up
// first; the game's own types are added unconditionally, so a second call would add their names
// again. Both registries are borrowed for the call and nothing is kept here.
void registerCoreTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets) {
    // The engine's audio types may already be registered by whoever sets up the
    // engine's own types; a name must be registered once.
    if (components.find(engine::AudioSource::kTypeName) == nullptr) {
        // The source is a component and the clip an asset, so each is checked in its own registry:
        // a caller may have registered one and not the other.
        components.add<engine::AudioSource>();
    }
    if (assets.find(engine::AudioClip::kTypeName) == nullptr) {
        assets.add<engine::AudioClip>();
    }
    // AudioController copies a template and looks for an engine::AudioSource on the copy, so it
    // depends on the component type ensured above.
    components.add<AudioController>();
    components.add<RemoteVariables>();
    components.add<LevelController>();
    components.add<EditorController>();

    // Level flow and panels.
    components.add<GameController>();
    // Registered beside GameController, not in place of it, so both types are available to data
    // files.
    components.add<RunnerGameController>();
    components.add<LevelManager>();
    components.add<PanelManager>();
    components.add<StartPanel>();
    components.add<GamePlayPanel>();
    // A different class from the SliderController registered with the upgrades below; both are
    // needed under their own names.
    components.add<LevelSliderController>();
    components.add<LevelProgressController>();
    components.add<RunEarningsCounter>();
    components.add<DragHint>();
    components.add<PlayButton>();
    components.add<SafeAreaFitter>();
    components.add<LoadingBar>();
    components.add<FillReveal>();
    components.add<LevelCompletedPanel>();
    components.add<GameOverPanel>();
    components.add<PausePanel>();
    components.add<SettingsPanel>();
    components.add<MainMenuPanel>();
    components.add<SettingsMenuPanel>();
    components.add<PopUpPanel>();
    components.add<RecordingPanel>();

    // Upgrades and the level-up slider.
    components.add<UpgradePanel>();
    components.add<UpgradeButtonController>();
    components.add<SliderController>();

    // The developer page.
    components.add<VariablesData>();
    components.add<VariableManager>();
    components.add<ButtonData>();
    components.add<SetVariables>();
    components.add<ListPager>();

    // ==== Runner: buff gates ====
    components.add<NormalGateController>();
    // The 2 belongs to the class name; no type without it is registered here.
    components.add<LayerGateController2>();
    components.add<DoubleGateManager>();

    // ==== Runner: obstacles, stackables, money pickups and the level end ====
    components.add<ObstacleController>();
    components.add<StackableController>();
    components.add<MoneyCollectableController>();
    components.add<EndGameManager>();

    // ==== Runner: the player and speed bands ====
    components.add<PlayerController>();
    components.add<SpeedBands>();

    // ==== Gameplay: throws, the hand and the belt ====
    components.add<HandGunActivater>();
    components.add<GunLevelController>();
    // Throwable, ThrowablePoolManager and Shooter have their headers in game/runner but are listed
    // with the hand and the belt. The groups follow what works together, not the folders.
    components.add<Throwable>();
    components.add<ThrowablePoolManager>();
    components.add<Shooter>();
    components.add<BeltController>();
    components.add<HoldSterController>();
    components.add<XpMachineManager>();
    components.add<AmmoBeltController>();

    // ==== Gameplay: gun gates, the upgrade zone and the camera switch ====
    components.add<GunGateController>();
    components.add<UpgradeZoneController>();
    // The header has the same spelling, so a case-sensitive search for UpgradeZone finds the
    // controller above but not this one.
    components.add<UpgradeZonEnterController>();
    components.add<CameraController>();

    // ==== Gameplay: layered damage gates ====
    components.add<GlassGateController>();
    components.add<PlasticGateController>();
    components.add<TargetGateController>();
    components.add<WoodGateController>();

    // ==== Gameplay: stickmen ====
    components.add<StickmanManager>();

    // ==== Gameplay: glass panes, coin stubs and coin bowls ====
    components.add<GlassController>();
    components.add<StubManager>();
    components.add<CoinBowlController>();

    // ==== Gameplay: track visuals ====
    components.add<BandTextureMover>();
    components.add<MaterialInstance>();

    // From here on the types go to the asset registry. They are project data in their own right
    // and not parts of a scene object, so a new variable or sound type belongs in this block.
    assets.add<BoolVariable>();
    assets.add<IntVariable>();
    assets.add<FloatVariable>();
    assets.add<StringVariable>();
    assets.add<ClampVariable>();
    assets.add<IntListVariable>();
    assets.add<FloatListVariable>();
    assets.add<UpgradeVariable>();
    // The common base AudioEvent is absent because its Play is pure virtual: no object of it can
    // be created, so only concrete kinds can be registered.
    assets.add<SimpleAudioEvent>();
    assets.add<PitchAudioEvent>();
}

}  // namespace game
