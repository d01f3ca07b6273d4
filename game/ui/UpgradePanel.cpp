/*
 * Keeps one list of button objects and decides, at each show, which of them are active and where
 * they stand. Initialize subscribes to the main panels, fills the list and then sets the buttons;
 * Show repeats only the setting. That step switches the whole list off, reads which followed main
 * panels are active as a flag mask, activates the buttons matching the mask and spaces them by
 * their own widths. Each stage relies on the one before it, because the layout measures active
 * buttons only.
 */
#include "game/ui/UpgradePanel.h"

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/LevelCompletedPanel.h"
#include "game/ui/MainPanelEvents.h"
#include "game/ui/PanelManager.h"
#include "game/ui/StartPanel.h"
#include "game/ui/UpgradeButtonController.h"

namespace game {

namespace {

// The flag of main panel T when its object is active; 0 when hidden, and 0 after
// an error when the panel manager lacks it.
template <class T>
int flagWhenShown(engine::World& world, Panel::SidePanels flag, const char* typeName) {
    const T* panel = PanelManager::GetPanel<T>();
    if (panel == nullptr) {
        // A panel that can't be found counts as hidden, so the other main panels can still bring
        // up their buttons.
        world.log().error(std::string("UpgradePanel: the panel manager has no ") + typeName +
                          "; add it to the manager's _panels");
        return 0;
    }
    return panel->object().activeSelf() ? flag : 0;
}

}  // namespace

void UpgradePanel::describe(engine::FieldTable<UpgradePanel>& f) {
    f.field("disabledColor", &UpgradePanel::disabledColor);
    f.field("enabledColor", &UpgradePanel::enabledColor);
    f.field("upgradePanelShownPanels", &UpgradePanel::upgradePanelShownPanels);
    f.field("enabledCardColor", &UpgradePanel::enabledCardColor);
    f.field("disabledCardColor", &UpgradePanel::disabledCardColor);
    f.field("enabledTagColor", &UpgradePanel::enabledTagColor);
    f.field("disabledTagColor", &UpgradePanel::disabledTagColor);
    f.field("buttonSpacing", &UpgradePanel::buttonSpacing);
}

// ==== Showing and hiding ====

void UpgradePanel::Initialize() {
    followMainPanels(true);
    // The list is filled only here, so a button object added under the first child later is not
    // shown or hidden by this panel.
    CollectButtons();
    SetButtons();
}

void UpgradePanel::Show() {
    Panel::Show();
    SetButtons();
}

void UpgradePanel::Hide() {
    Panel::Hide();
}

void UpgradePanel::onDestroy() {
    followMainPanels(false);
}

void UpgradePanel::followMainPanels(bool subscribe) {
    // Adding and removing both use the mask as it is at the call, so upgradePanelShownPanels must
    // stay unchanged after Initialize; a flag cleared in between would not be passed on for
    // removal.
    MainPanelEvents::Follow(*this, upgradePanelShownPanels, subscribe);
}

bool UpgradePanel::isSelected(SidePanels panelSelection) const {
    // One common bit is enough: 0b0110 against 0b0100 gives 0b0100, hence true, while an empty
    // selection never matches.
    return (panelSelection & upgradePanelShownPanels) != 0;
}

// ==== Buttons ====

void UpgradePanel::CollectButtons() {
    // Clearing first keeps a repeated call from listing a button twice, and leaves the list empty
    // when the panel has no child.
    upgradeButtons.clear();
    engine::Transform& self = object().transform();
    if (self.childCount() == 0) {
        world().log().error(
            "UpgradePanel has no child holding its buttons; put the buttons under its first child",
            object().name());
        return;
    }
    // Only direct children of the first child are looked at; a button nested deeper is not
    // collected.
    for (engine::Transform* child : self.child(0).children()) {
        if (const auto* button = child->object().getComponent<UpgradeButtonController>()) {
            button->PrepareNames();
            upgradeButtons.emplace_back(child->object());
        }
    }
}

void UpgradePanel::SetButtons() {
    // ShowSelectedButtons only activates, so without this pass the buttons of the former main
    // panel would stay up.
    for (const engine::Ref<engine::SceneObject>& button : upgradeButtons) {
        if (button) {
            button->setActive(false);
        }
    }
    ShowSelectedButtons();
    CentreShownButtons();
}

void UpgradePanel::ShowSelectedButtons() {
    // Read once for the whole list; with no followed main panel active the mask is 0 and every
    // button stays hidden.
    const SidePanels shown = shownMainPanels();
    for (const engine::Ref<engine::SceneObject>& button : upgradeButtons) {
        if (!button) {
            continue;
        }
        const auto* controller = button->getComponent<UpgradeButtonController>();
        if (controller != nullptr && controller->isSelected(shown)) {
            button->setActive(true);
        }
    }
}

// Each shown button's pivot goes to the middle of its slot; the row's middle is
// the panel's middle. Two walks over the buttons, the row's width first: placing a
// rect shows or hides nothing, so both walks see the same buttons.
void UpgradePanel::CentreShownButtons() {
    float rowWidth = 0.0f;
    bool first = true;
    for (const engine::Ref<engine::SceneObject>& button : upgradeButtons) {
        if (const engine::UIRect* rect = shownRect(button)) {
            // The first button adds no gap, so n buttons count n - 1 gaps.
            rowWidth += rect->size().x + (first ? 0.0f : buttonSpacing);
            first = false;
        }
    }
    // Three buttons 200 wide with a spacing of 24 make a row of 648, so left starts at -324 and
    // the pivots land at -224, 0 and 224.
    float left = -rowWidth * 0.5f;
    for (const engine::Ref<engine::SceneObject>& button : upgradeButtons) {
        if (engine::UIRect* rect = shownRect(button)) {
            const float width = rect->size().x;
            // Only the horizontal anchors, pivot and position are replaced; the vertical ones keep
            // their values, so the row's height on the panel is left alone.
            rect->setAnchors({0.5f, rect->anchorMin().y}, {0.5f, rect->anchorMax().y});
            rect->setPivot({0.5f, rect->pivot().y});
            rect->setPosition({left + width * 0.5f, rect->position().y});
            left += width + buttonSpacing;
        }
    }
}

engine::UIRect* UpgradePanel::shownRect(const engine::Ref<engine::SceneObject>& button) {
    // A shown button without a UIRect also gives null, so it takes no slot and adds nothing to the
    // row's width.
    return button && button->activeSelf() ? button->getComponent<engine::UIRect>() : nullptr;
}

// Only the main panels the strip follows count (a mode may have no level end),
// since the strip is hidden on the others.
Panel::SidePanels UpgradePanel::shownMainPanels() const {
    engine::World& w = world();
    const auto followed = [this](SidePanels flag) { return isSelected(flag); };
    // A main panel that isn't followed is never looked up, so its absence from the manager logs no
    // error.
    const int shown =
        (followed(startPanel) ? flagWhenShown<StartPanel>(w, startPanel, "StartPanel") : 0) |
        (followed(gamePlayPanel) ? flagWhenShown<GamePlayPanel>(w, gamePlayPanel, "GamePlayPanel")
                                 : 0) |
        (followed(gameOverPanel) ? flagWhenShown<GameOverPanel>(w, gameOverPanel, "GameOverPanel")
                                 : 0) |
        (followed(levelCompletedPanel)
             ? flagWhenShown<LevelCompletedPanel>(w, levelCompletedPanel, "LevelCompletedPanel")
             : 0);
    return static_cast<SidePanels>(shown);
}

}  // namespace game
