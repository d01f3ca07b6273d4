// ButtonData: one button of the developer page's list. A click opens the
// editor on the asset the button stands for.
#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class SetVariables;

class ButtonData final : public engine::Component {
    ENGINE_COMPONENT(ButtonData)

  public:
    engine::Ref<game::SetVariables> SetVariables;  // the editor (set by the page)
    std::shared_ptr<engine::Asset> currentObject;  // the asset it opens (set by the page)
    engine::Ref<engine::Button> button;            // the button on its object (its first frame)

    // Fields of scene files, named as the members above.
    static void describe(engine::FieldTable<ButtonData>& f);

    // Opens the editor on currentObject and shows it (the button's click).
    void DataSender();

  protected:
    void onFirstFrame() override;
};

}  // namespace game
