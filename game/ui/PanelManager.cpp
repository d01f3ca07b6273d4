#include "game/ui/PanelManager.h"

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/PausePanel.h"

namespace game {

void PanelManager::describe(engine::FieldTable<PanelManager>& f) {
    f.field("_startingPanel", &PanelManager::_startingPanel);
    f.field("_panels", &PanelManager::_panels);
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
    manager->_history.pop_back();
    if (Panel* panel = last.get()) {
        manager->ShowStep(*panel, false, true);
    }
}

void PanelManager::ShowStep(Panel& target, bool pushToStack, bool closeCurrentPanel) {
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
        _currentPanel = targetRef;
    }
}

void PanelManager::onFirstFrame() {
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
    if (world().time().timeScale() != 0.0f) {
        ShowPanel<PausePanel>(true, true);
    }
}

}  // namespace game
