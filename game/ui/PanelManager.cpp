/*
 * Keeps one panel as the current one and a stack of earlier ones to return to. The static calls go
 * through the shared instance and do nothing, or return null or false, without one. Showing by
 * role, by pointer or from the history ends in ShowStep, which alone changes the current panel.
 * The first frame initializes and hides the listed panels before it shows the starting one.
 */
#include "game/ui/PanelManager.h"

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/LevelCompletedPanel.h"
#include "game/ui/PausePanel.h"

namespace game {

void PanelManager::describe(engine::FieldTable<PanelManager>& f) {
    f.field("_startingPanel", &PanelManager::_startingPanel);
    f.field("_panels", &PanelManager::_panels);
}

namespace {
bool plays(const Panel* panel, Panel::SidePanels role) {
    // Roles are compared as bits, so a panel with role 0 never matches.
    return panel != nullptr && (panel->role() & role) != 0;
}
}  // namespace

Panel* PanelManager::GetPanel(Panel::SidePanels role) {
    PanelManager* manager = instance.get();
    if (manager == nullptr) {
        return nullptr;
    }
    // The first match in list order wins.
    for (const engine::Ref<Panel>& panel : manager->_panels) {
        if (plays(panel.get(), role)) {
            return panel.get();
        }
    }
    return nullptr;
}

bool PanelManager::IsPanelActive(Panel::SidePanels role) {
    PanelManager* manager = instance.get();
    // Only the current panel counts: one left visible beneath an overlay is not active in this
    // sense.
    return manager != nullptr && plays(manager->_currentPanel.get(), role);
}

void PanelManager::ShowPanel(Panel::SidePanels role, bool pushToStack, bool closeCurrentPanel) {
    PanelManager* manager = instance.get();
    if (manager == nullptr) {
        return;
    }
    // A copy: a panel's show or hide step may touch the list.
    for (const engine::Ref<Panel>& panel : manager->panelWalks.take(manager->_panels)) {
        // Each panel with the role is shown in turn, so if several match, the last one shown ends
        // up current.
        if (Panel* found = panel.get(); plays(found, role)) {
            manager->ShowStep(*found, pushToStack, closeCurrentPanel);
        }
    }
}

std::vector<engine::Event<>*> PanelManager::RequestEvents(PanelRequest request) {
    if (request == PanelRequest::NextLevel) {
        return {&LevelCompletedPanel::OnNextLevelButtonPressed};
    }
    // A restart can come from either of two panels, so a listener has to subscribe to both events.
    return {&GamePlayPanel::OnLevelRestart, &GameOverPanel::OnRestartButtonPressed};
}

void PanelManager::ShowPanel(Panel* panel, bool pushToStack, bool closeCurrentPanel) {
    PanelManager* manager = instance.get();
    if (manager != nullptr && panel != nullptr) {
        manager->ShowStep(*panel, pushToStack, closeCurrentPanel);
    }
}

void PanelManager::ShowLastPanelOnHistory() {
    PanelManager* manager = instance.get();
    if (manager == nullptr || manager->_history.empty()) {
        return;
    }
    engine::Ref<Panel> last = manager->_history.back();
    // The entry is removed even if its panel no longer exists; in that case nothing is shown and
    // the current panel stays.
    manager->_history.pop_back();
    if (Panel* panel = last.get()) {
        // Not pushing keeps the way back from growing the history: with A stored and B current, B
        // is hidden, A is shown and the history is empty.
        manager->ShowStep(*panel, false, true);
    }
}

void PanelManager::ShowStep(Panel& target, bool pushToStack, bool closeCurrentPanel) {
    // Hiding the current panel can run other code, so the target is held by a reference that is
    // checked again before use.
    engine::Ref<Panel> targetRef(target);
    if (Panel* current = _currentPanel.get()) {
        if (pushToStack) {
            _history.push_back(_currentPanel);
        }
        if (closeCurrentPanel) {
            current->Hide();
        }
    }
    if (Panel* shown = targetRef.get()) {
        shown->Show();
        // Set after Show, so code running inside Show still finds the previous panel as current.
        _currentPanel = targetRef;
    }
}

void PanelManager::onFirstFrame() {
    // Room for the shows and overlays of the whole level, made while it loads.
    panelWalks.reserve(kShowDepthsKept, _panels.size());
    _history.reserve(_panels.size());
    // Initialize and Hide may change the list, so a copy is walked, and each panel is looked up
    // again between the two calls.
    std::vector<engine::Ref<Panel>> panels = _panels;
    for (const engine::Ref<Panel>& panel : panels) {
        if (Panel* p = panel.get()) {
            p->Initialize();
        }
        if (Panel* p = panel.get()) {
            p->Hide();
        }
    }
    if (Panel* starting = _startingPanel.get()) {
        ShowStep(*starting, false, false);
    }
    // Raised last, so listeners find the panels wired and the starting one already shown.
    OnPanelsInitialized.raise();
}

void PanelManager::onApplicationPause(bool pauseStatus) {
    if (!pauseStatus || !IsPanelActive<GamePlayPanel>()) {
        return;
    }
    GamePlayPanel* gamePlay = GetPanel<GamePlayPanel>();
    if (!Data::GetBool(world(), Data::AppTrackingTransparencyShown, false) && gamePlay != nullptr &&
        _startingPanel.get() == gamePlay) {
        // The first pause of a game that starts in gameplay is the system's
        // tracking prompt, not the player leaving: remember it, open nothing.
        Data::SetBool(world(), Data::AppTrackingTransparencyShown, true);
        world().store().flush();
        return;
    }
    // With time already stopped no pause panel is opened. Otherwise gameplay goes onto the
    // history, from where ShowLastPanelOnHistory can bring it back.
    if (world().time().timeScale() != 0.0f) {
        ShowPanel<PausePanel>(true, true);
    }
}

}  // namespace game
