/*
 * Pairs the flag of each main panel with that panel's own static events. The entries hold
 * references, so a subscription made through the returned array reaches the real events and
 * outlives the array.
 */
#include "game/ui/MainPanelEvents.h"

#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/LevelCompletedPanel.h"
#include "game/ui/StartPanel.h"

namespace game {

std::array<MainPanelEvents, 4> MainPanelEvents::all() {
    return {{
        {Panel::startPanel, StartPanel::OnStartPanelShown, StartPanel::OnStartPanelHide},
        {Panel::gamePlayPanel, GamePlayPanel::OnGamePlayPanelShown,
         GamePlayPanel::OnGamePlayPanelHide},
        {Panel::gameOverPanel, GameOverPanel::onGameOverPanelShown,
         GameOverPanel::onGameOverPanelHide},
        {Panel::levelCompletedPanel, LevelCompletedPanel::OnLevelCompletedPanelShown,
         LevelCompletedPanel::OnLevelCompletedPanelHide},
    }};
}

}  // namespace game
