/*
 * Adds the user interface's component types to the engine's registry in one call. The types depend
 * on one another at run time through lookups by type and static events, so the groups below are
 * meant to be registered together. A new UI component needs both its include and an add line in
 * the function.
 */
#include "game/ui/UITypes.h"

#include "engine/assets/ComponentRegistry.h"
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
#include "game/ui/ModePicker.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PausePanel.h"
#include "game/ui/PlayButton.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/RecordingPanel.h"
#include "game/ui/RunEarningsCounter.h"
#include "game/ui/SafeAreaFitter.h"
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

void registerUITypes(engine::ComponentRegistry& components,
                     [[maybe_unused]] engine::AssetRegistry& assets) {
    // Scene routing and the panels.
    components.add<LevelController>();
    // StartPanel finds GamePlayPanel through PanelManager and moves an object of its between the
    // two panels, so these three types work as a set.
    components.add<PanelManager>();
    components.add<StartPanel>();
    components.add<GamePlayPanel>();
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
    components.add<ModePicker>();

    // Upgrades and the level-up slider.
    components.add<UpgradePanel>();
    // UpgradeButtonController takes its colours from an UpgradePanel above it in the scene and
    // listens to SetVariables, registered below. Its hand upgrade event is what makes StartPanel
    // pour units into a SliderController.
    components.add<UpgradeButtonController>();
    components.add<SliderController>();

    // The developer page.
    components.add<VariablesData>();
    components.add<VariableManager>();
    components.add<ButtonData>();
    components.add<SetVariables>();
    components.add<ListPager>();
}

}  // namespace game
