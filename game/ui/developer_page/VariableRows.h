// VariableRows: the input rows the developer page's editor offers for one
// variable asset, and the writing of typed texts back into it.
//
// Design note. Each kind is described once, as a list of slots: the row's label,
// the characters its input accepts, and the field it writes. Opening the editor
// and saving both walk the same list, so a row's position always means the same
// field. Saving is all or nothing: every non-empty text is parsed first, and the
// first one that does not parse as its field's type (a lone "-" or ".", a whole
// number past the int range, a number past the float range) refuses the save,
// naming its row, before anything is written. An empty text keeps its field.
// Kinds are matched exactly, by their registered type name.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/ui/TextInput.h"

namespace game {

// One input row of the editor, as it opens.
struct VariableRow {
    std::string label;                               // "ID", "Value 0", "Initial Price" ...
    engine::TextKind kind = engine::TextKind::Free;  // what its input accepts
    std::string text;                                // the field's current value, or empty
    std::string hint;                                // shown while the input is empty
};

class VariableRows {
  public:
    // The rows of `asset`'s exact kind, in order; none for a kind the editor does not know.
    static std::vector<VariableRow> of(engine::Asset& asset);
    // Writes the non-empty `texts` into `asset` by position (texts past the rows are
    // ignored). Returns "" when written, else the reason nothing was written:
    // "<label>: not a number" or "<label>: out of range".
    static std::string write(engine::Asset& asset, const std::vector<std::string>& texts);
    // The asset's name as a tester reads it: its file's name in words
    // ("variables/upgrades/WeaponPower.json" reads "Weapon Power").
    static std::string nameOf(const engine::Asset& asset);
    // A float in its plain text form: "5.5", "50", "-0.25" (no exponent).
    static std::string numberText(float value);
};

}  // namespace game
