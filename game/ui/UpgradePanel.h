// UpgradePanel: the side panel holding the upgrade buttons. It is not switched by
// the panel manager after start-up: it follows the main panels selected in
// upgradePanelShownPanels, shown with their shown events and hidden with their
// hide events, and on each show it brings up the buttons selected for the main
// panel that is shown.
//
// Design note. The subscriptions are added once, in Initialize, and kept while
// the panel is hidden (the events are what shows it again); they are removed when
// the panel is destroyed. Because the manager hides the old main panel before it
// shows the new one, a switch hides this panel through the old panel's hide event
// and brings it back, with the new panel's buttons, through the new panel's shown
// event. Activating a button runs its enable step, which prices it.
#pragma once

#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/Panel.h"

namespace game {

class UpgradePanel final : public Panel {
    ENGINE_COMPONENT(UpgradePanel)

  public:
    engine::Color disabledColor;           // colour of disabled and maxed buttons
    engine::Color enabledColor;            // colour of enabled buttons
    SidePanels upgradePanelShownPanels{};  // main panels on which this panel is shown
    std::vector<engine::Ref<engine::SceneObject>> upgradeButtons;  // its buttons (run time)

    // Fields of scene files: disabledColor, enabledColor, upgradePanelShownPanels.
    static void describe(engine::FieldTable<UpgradePanel>& f);

    // Follows the selected main panels, then collects and shows the buttons.
    void Initialize() override;
    // Base show, then the buttons of the main panel that is shown.
    void Show() override;
    // Base hide.
    void Hide() override;
    // Hides every button, then shows those selected for the main panel that is shown.
    void SetButtons();
    // True when `panelSelection` shares a flag with upgradePanelShownPanels.
    bool isSelected(SidePanels panelSelection) const;

  protected:
    void onDestroy() override;

  private:
    // Adds (or, with `subscribe` false, removes) Show and Hide on the selected main panels' events.
    void followMainPanels(bool subscribe);
    // Rebuilds upgradeButtons from the children of the panel's first child.
    void CollectButtons();
    // Activates every button selected for a main panel that is shown.
    void ShowSelectedButtons();
    // Panel flags of the main panels whose objects are active now.
    SidePanels shownMainPanels() const;
};

}  // namespace game
