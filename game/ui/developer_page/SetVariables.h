// SetVariables: the developer page's editor. It opens on one variable asset with
// a labelled input row per field (VariableRows gives the rows of each kind) and
// writes the typed values back into the asset, which every holder then uses.
//
// Design note. A row is a copy of the input row template: its first child holds
// the TextInput, its second the label. Saving reads the rows by position and is
// all or nothing: a text that does not parse as its field's type refuses the
// whole save, leaves the asset as it was and keeps the editor open with the
// reason on messageText. A save that wrote raises OnVariablesSaved, so what shows
// a value derived from an asset (the upgrade buttons' prices) shows it again.
// Nothing is written to the settings store: edits last while the assets stay
// loaded, that is for the rest of the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/developer_page/VariableRows.h"

namespace game {

class SetVariables final : public engine::Component {
    ENGINE_COMPONENT(SetVariables)

  public:
    // ==== Scene data ====
    engine::Ref<engine::SceneObject>
        inputRowTemplate;                      // one row: child 0 the input, child 1 the label
    engine::Ref<engine::Text> nameText;        // the asset's name
    engine::Ref<engine::SceneObject> content;  // parent of the rows
    engine::Ref<engine::Text> messageText;     // why a save was refused
    engine::Ref<engine::Button> saveButton;    // SaveVariables
    engine::Ref<engine::Button> backButton;    // Back
    engine::Ref<engine::Button> clearButton;   // ClearAll

    // ==== Run time ====
    std::shared_ptr<engine::Asset> privateVariable;             // the asset being edited
    std::vector<engine::Ref<engine::SceneObject>> inputFields;  // the rows, in creation order

    // Raised after a save wrote its asset.
    static inline engine::Event<> OnVariablesSaved;

    // Fields of scene files, named as the members above.
    static void describe(engine::FieldTable<SetVariables>& f);

    // Opens the editor's rows on `currentVariable`, showing its name and current values.
    void Set(std::shared_ptr<engine::Asset> currentVariable);
    // Writes the non-empty rows into the asset and closes; a bad row refuses it all.
    void SaveVariables();
    // Closes without writing anything.
    void Back();
    // Destroys every row and forgets them.
    void ClearAll();
    // The row texts, by position.
    std::vector<std::string> TypedTexts() const;

  protected:
    void onCreate() override;

  private:
    void addRow(const VariableRow& row, std::size_t index);
    void showMessage(const std::string& message);
    void layRows();
};

}  // namespace game
