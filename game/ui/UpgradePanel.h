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
//
// The shown buttons are laid out again on every show: a row centred on the panel,
// so the row stays centred when a button is hidden on some main panel (the hand
// button on the level-completed panel).
#pragma once

#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/Panel.h"

namespace engine {
class UIRect;
}  // namespace engine

namespace game {

class UpgradePanel final : public Panel {
    ENGINE_COMPONENT(UpgradePanel)

  public:
    engine::Color disabledColor;           // colour of disabled and maxed buttons
    engine::Color enabledColor;            // colour of enabled buttons
    engine::Color enabledCardColor;        // card of an affordable upgrade
    engine::Color disabledCardColor;       // card of an unaffordable or maxed upgrade
    engine::Color enabledTagColor;         // price tag of an affordable upgrade
    engine::Color disabledTagColor;        // price tag of an unaffordable upgrade
    float buttonSpacing = 24.0f;           // gap between the shown buttons, canvas units
    SidePanels upgradePanelShownPanels{};  // main panels on which this panel is shown
    std::vector<engine::Ref<engine::SceneObject>> upgradeButtons;  // its buttons (run time)

    // Fields of scene files: disabledColor, enabledColor, upgradePanelShownPanels, the
    // card and tag colours and buttonSpacing.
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
    // Lays the shown buttons out in a row centred on the panel, buttonSpacing apart.
    void CentreShownButtons();
    // The rect of `button` when it is shown, else null.
    static engine::UIRect* shownRect(const engine::Ref<engine::SceneObject>& button);
    // Panel flags of the main panels whose objects are active now.
    SidePanels shownMainPanels() const;
};

}  // namespace game
