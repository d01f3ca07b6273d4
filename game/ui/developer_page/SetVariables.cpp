/*
 * Builds one input row for each field of a variable asset and hands the typed texts back to be
 * parsed and written. Set clears what was open, takes a share in the asset and adds the rows in
 * the order VariableRows gives them. SaveVariables collects the texts in that same order, so a
 * row's index in inputFields is what ties its text to a field. SaveVariables and Back both end by
 * clearing the rows and deactivating the object, but a refused save returns before that, with rows
 * and asset untouched.
 */
#include "game/ui/developer_page/SetVariables.h"

#include <cstddef>
#include <utility>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/TextInput.h"
#include "game/ui/developer_page/ListPager.h"

namespace game {

namespace {

// Null when the row has no child or its first child carries no TextInput, so callers have to check
// the result.
engine::TextInput* inputOf(const engine::SceneObject& row) {
    if (row.transform().childCount() == 0) {
        return nullptr;
    }
    return row.transform().child(0).object().getComponent<engine::TextInput>();
}

engine::Text* labelOf(const engine::SceneObject& row) {
    if (row.transform().childCount() < 2) {
        return nullptr;
    }
    return row.transform().child(1).object().getComponent<engine::Text>();
}

}  // namespace

void SetVariables::describe(engine::FieldTable<SetVariables>& f) {
    f.field("inputRowTemplate", &SetVariables::inputRowTemplate);
    f.field("nameText", &SetVariables::nameText);
    f.field("content", &SetVariables::content);
    f.field("messageText", &SetVariables::messageText);
    f.field("saveButton", &SetVariables::saveButton);
    f.field("backButton", &SetVariables::backButton);
    f.field("clearButton", &SetVariables::clearButton);
    f.field("privateVariable", &SetVariables::privateVariable);
    f.field("inputFields", &SetVariables::inputFields);
}

void SetVariables::onCreate() {
    if (engine::Button* save = saveButton.get()) {
        save->onClick().add(this, &SetVariables::SaveVariables);
    }
    if (engine::Button* back = backButton.get()) {
        back->onClick().add(this, &SetVariables::Back);
    }
    if (engine::Button* clear = clearButton.get()) {
        clear->onClick().add(this, &SetVariables::ClearAll);
    }
}

// ==== Opening ====

void SetVariables::Set(std::shared_ptr<engine::Asset> currentVariable) {
    // Rows of an editor that was never closed would stay on screen under the new ones.
    ClearAll();
    // Shared ownership keeps the asset alive while it is edited. Closing does not reset the
    // pointer; the next Set replaces it.
    privateVariable = std::move(currentVariable);
    showMessage("");
    if (engine::Text* name = nameText.get()) {
        name->setText(privateVariable ? VariableRows::nameOf(*privateVariable) : "");
    }
    // A null asset leaves a blank name and no rows; saving then just closes the editor.
    if (!privateVariable) {
        return;
    }
    const std::vector<VariableRow> rows = VariableRows::of(*privateVariable);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        addRow(rows[i], i);
    }
    layRows();
}

void SetVariables::addRow(const VariableRow& row, std::size_t index) {
    const engine::SceneObject* rowTemplate = inputRowTemplate.get();
    engine::SceneObject* parent = content.get();
    if (rowTemplate == nullptr || parent == nullptr) {
        world().log().error(
            "SetVariables needs inputRowTemplate and content to show the rows; set both",
            object().name());
        return;
    }
    engine::SceneObject& copy = world().instantiate(*rowTemplate, &parent->transform());
    copy.setName(row.label);
    // The row is recorded before its parts are checked, so a malformed one still takes its place.
    // If the second of three rows lacks its input, the third still lines up with the third field.
    inputFields.emplace_back(copy);
    engine::TextInput* input = inputOf(copy);
    engine::Text* label = labelOf(copy);
    if (input == nullptr || label == nullptr) {
        world().log().error("SetVariables.inputRowTemplate: row " + std::to_string(index) +
                                " needs a TextInput on its first child and a Text on its second",
                            object().name());
        return;
    }
    label->setText(row.label);
    input->setKind(row.kind);
    input->setText(row.text);
    input->setHint(row.hint);
}

void SetVariables::layRows() {
    // ClearAll comes here with an empty list, so the pager is not left holding rows that are about
    // to be destroyed.
    if (ListPager* pager = content ? content->getComponent<ListPager>() : nullptr) {
        pager->SetItems(inputFields);
    }
}

// ==== Saving and closing ====

std::vector<std::string> SetVariables::TypedTexts() const {
    std::vector<std::string> texts;
    for (const engine::Ref<engine::SceneObject>& row : inputFields) {
        const engine::TextInput* input = row ? inputOf(*row) : nullptr;
        // A missing row or input gives an empty text instead of being skipped: skipping would
        // shift the later texts onto the wrong fields, while an empty text leaves its field as it
        // is.
        texts.push_back(input != nullptr ? input->text() : std::string());
    }
    return texts;
}

void SetVariables::SaveVariables() {
    if (privateVariable) {
        const std::string refusal = VariableRows::write(*privateVariable, TypedTexts());
        if (!refusal.empty()) {
            world().log().info("SetVariables: " + VariableRows::nameOf(*privateVariable) +
                                   " was not saved: " + refusal,
                               object().name());
            showMessage(refusal);
            return;
        }
        // Raised once all fields are assigned, so listeners read the new values, and before
        // ClearAll, so the rows still stand.
        OnVariablesSaved.raise();
    }
    ClearAll();
    object().setActive(false);
}

void SetVariables::Back() {
    ClearAll();
    object().setActive(false);
}

void SetVariables::ClearAll() {
    if (engine::SceneObject* parent = content.get()) {
        // All children of content go, not just those in inputFields, so content should hold
        // nothing but rows. The pointers are gathered first so that changes to the rows cannot
        // disturb the walk by index.
        std::vector<engine::SceneObject*> rows;
        for (std::size_t i = 0; i < parent->transform().childCount(); ++i) {
            rows.push_back(&parent->transform().child(i).object());
        }
        // Hidden at once: the rows are destroyed at the end of the frame.
        for (engine::SceneObject* row : rows) {
            row->setActive(false);
            world().destroy(*row);
        }
    }
    inputFields.clear();
    layRows();
}

void SetVariables::showMessage(const std::string& message) {
    if (engine::Text* text = messageText.get()) {
        text->setText(message);
        // An empty message hides the text object, which is how Set removes a refusal left from the
        // previous asset.
        text->object().setActive(!message.empty());
    }
}

}  // namespace game
