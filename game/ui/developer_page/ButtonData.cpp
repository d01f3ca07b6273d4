/*
 * Ties a button click to the editor: the first frame finds the Button on the same object and
 * subscribes DataSender, which passes currentObject on.
 */
#include "game/ui/developer_page/ButtonData.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/ui/developer_page/SetVariables.h"

namespace game {

void ButtonData::describe(engine::FieldTable<ButtonData>& f) {
    f.field("SetVariables", &ButtonData::SetVariables);
    f.field("currentObject", &ButtonData::currentObject);
    f.field("button", &ButtonData::button);
}

void ButtonData::onFirstFrame() {
    button = object().getComponent<engine::Button>();
    if (!button) {
        world().log().error(
            "ButtonData has no Button on its object; add one so a click opens the editor",
            object().name());
        return;
    }
    button->onClick().add(this, &ButtonData::DataSender);
}

void ButtonData::DataSender() {
    // The member SetVariables hides the class of the same name here, so the type needs its game::
    // prefix.
    game::SetVariables* editor = SetVariables.get();
    if (editor == nullptr) {
        world().log().error("ButtonData.SetVariables is empty; the page sets it to its editor",
                            object().name());
        return;
    }
    // The asset is handed over before activation, so the editor already has it when its object
    // becomes active.
    editor->Set(currentObject);
    editor->object().setActive(true);
}

}  // namespace game
