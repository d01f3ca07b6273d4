// PanelManager: the scene's one owner of the panels. It shows exactly one of them
// as the current panel and keeps a history stack, so that the overlays (pause,
// settings) return to the screen they were opened from.
//
// Design note. Every operation is static and acts on the registered instance, so
// game code anywhere can ask which panel is current or switch panels; without an
// instance they do nothing. The history only ever holds the screens under open
// overlays; a new scene brings a new manager with an empty history. Panels are
// held by Ref, so a panel destroyed with its scene reads as absent.
//
// Panels are found by type (GetPanel<T>, subclasses and interfaces count) or by
// the role a main panel declares (Panel::role()), so code shared by every game
// mode, the game controller first, names no particular panel; the main panels'
// level-flow buttons are reached the same way (RequestEvents).
//
// Start-up (first frame): each panel of `_panels`, in order, is initialised and
// then hidden; the starting panel is shown; `OnPanelsInitialized` is raised.
// A panel that subscribes to static events in Initialize (start, gameplay, the
// side panels) must be active in the scene file: its destruction step, which
// removes those subscriptions, only runs once its creation step has. Panels that
// only wire their own buttons may start inactive.
#pragma once

#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "game/core/Singleton.h"
#include "game/helper/KeptSnapshots.h"
#include "game/ui/Panel.h"

namespace game {

class PanelManager final : public Singleton<PanelManager> {
    ENGINE_COMPONENT(PanelManager)

  public:
    engine::Ref<Panel> _startingPanel;         // shown at start-up; may be empty
    std::vector<engine::Ref<Panel>> _panels;   // every panel, in initialisation and search order
    engine::Ref<Panel> _currentPanel;          // shown last through the manager (run time)
    std::vector<engine::Ref<Panel>> _history;  // panels to return to, top last (run time)

    // Raised once at the end of start-up.
    static inline engine::Event<> OnPanelsInitialized;

    // Fields of scene files: _startingPanel, _panels.
    static void describe(engine::FieldTable<PanelManager>& f);

    // The first panel of `_panels` that is a T (subclasses count), or null.
    template <class T>
    static T* GetPanel() {
        PanelManager* manager = instance.get();
        if (manager == nullptr) {
            return nullptr;
        }
        for (const engine::Ref<Panel>& panel : manager->_panels) {
            if (T* found = dynamic_cast<T*>(panel.get())) {
                return found;
            }
        }
        return nullptr;
    }

    // True when the current panel is a T (subclasses count).
    template <class T>
    static bool IsPanelActive() {
        PanelManager* manager = instance.get();
        return manager != nullptr && dynamic_cast<T*>(manager->_currentPanel.get()) != nullptr;
    }

    // Performs the show step for every panel of `_panels` that is a T, in order.
    template <class T>
    static void ShowPanel(bool pushToStack, bool closeCurrentPanel) {
        PanelManager* manager = instance.get();
        if (manager == nullptr) {
            return;
        }
        // A copy: a panel's show or hide step may touch the list.
        for (const engine::Ref<Panel>& panel : manager->panelWalks.take(manager->_panels)) {
            if (T* found = dynamic_cast<T*>(panel.get())) {
                manager->ShowStep(*found, pushToStack, closeCurrentPanel);
            }
        }
    }

    // ==== By role, for code that names no particular panel (the game controller) ====
    // The first panel of `_panels` whose role() has a flag of `role`, or null.
    static Panel* GetPanel(Panel::SidePanels role);
    // True when the current panel's role() has a flag of `role`.
    static bool IsPanelActive(Panel::SidePanels role);
    // Performs the show step for every panel of `_panels` whose role() has a flag
    // of `role`, in order.
    static void ShowPanel(Panel::SidePanels role, bool pushToStack, bool closeCurrentPanel);

    // What a main panel's button asks of the level flow.
    enum class PanelRequest { NextLevel, Restart };
    // The static events of the main panels that raise `request`: the level-completed
    // panel's next-level button; the gameplay panel's retry and the game-over panel's
    // restart.
    static std::vector<engine::Event<>*> RequestEvents(PanelRequest request);

    // Performs the show step for `panel` (null: nothing).
    static void ShowPanel(Panel* panel, bool pushToStack, bool closeCurrentPanel);
    // Pops the top of the history and shows it, closing the current panel.
    static void ShowLastPanelOnHistory();

  protected:
    void onFirstFrame() override;
    void onApplicationPause(bool pauseStatus) override;

  private:
    // Pushes and hides the current panel as asked, then shows `target` as current.
    void ShowStep(Panel& target, bool pushToStack, bool closeCurrentPanel);

    // Depths of show steps inside show steps that the start-up makes room for.
    static constexpr std::size_t kShowDepthsKept = 2;

    KeptSnapshots<engine::Ref<Panel>> panelWalks;  // the copies of `_panels` shows walk
};

}  // namespace game
