// AddObjectButtonController: the merge screen's button that buys a new object
// of one type (objectTemplate) into the first free merge-area slot. It prices
// like every upgrade button (the upgrade variable's name, prices and stored
// level), and is clickable only while the banked money covers the price and a
// merge-area slot is free.
//
// Design note. It sits on the merge screen, not in an upgrade panel, so it
// sets its own colours when enabled: white text when it can be bought, grey
// (83, 83, 83) when not, on the game's green or dark card. It checks again
// whenever the money changes, the merge area has listed its slots, or an object
// settles (a buy fills a slot, a merge frees one), and once when it is enabled,
// so it never shows or charges a price it has not worked out. A press that finds
// no free slot (the last one was filled meanwhile) buys nothing and takes no
// money.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/UpgradeButtonController.h"

namespace game {

class AddObjectButtonController final : public UpgradeButtonController {
    ENGINE_COMPONENT(AddObjectButtonController)

  public:
    engine::Ref<engine::SceneObject> objectTemplate;  // the object it buys

    // Fields of scene files: the upgrade button's, then objectTemplate.
    static void describe(engine::FieldTable<AddObjectButtonController>& f) {
        UpgradeButtonController::describe(f);
        f.field("objectTemplate", &AddObjectButtonController::objectTemplate);
    }

    // Puts a new object on the first free merge-area slot, then pays for it.
    void Upgrade() override;

  protected:
    void onEnable() override;
    void onDisable() override;
    // Clickable only while a merge-area slot is free as well.
    void EnableButton() override;

  private:
    // True when the merge area has a free merge-area slot.
    bool HasFreeSlot() const;
};

}  // namespace game
