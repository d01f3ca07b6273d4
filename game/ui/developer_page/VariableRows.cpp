/*
 * Turns a variable asset into editable rows and typed texts back into field values. Both
 * directions start from slotsOf, which picks the slots by the asset's type name and points each at
 * a live field. Opening reads through those pointers to fill the rows; writing parses every text
 * into a postponed assignment and runs the assignments only when none was refused. The slots are
 * rebuilt on each call and never kept, because their pointers are good only while the asset lives
 * and its lists are not resized.
 */
#include "game/ui/developer_page/VariableRows.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string_view>
#include <system_error>
#include <variant>

#include "game/core/BoolVariable.h"
#include "game/core/ClampVariable.h"
#include "game/core/FloatListVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/IntListVariable.h"
#include "game/core/IntVariable.h"
#include "game/core/StringVariable.h"
#include "game/core/UpgradeVariable.h"
#include "game/ui/UpgradeButtonController.h"

namespace game {

namespace {

using engine::TextKind;

// The field a row writes; a bool row takes a whole number (0 is false).
using FieldPointer = std::variant<int*, float*, std::string*, bool*>;

// One row of a kind: its label, what it accepts, the field it writes, and
// whether it opens empty (its current value then shows as the hint).
struct Slot {
    std::string label;
    TextKind kind = TextKind::Free;
    FieldPointer field;
    bool opensEmpty = false;
};

constexpr const char* kBoolHint = "0 or 1";

// Counts from 0, like the list itself, so "Value 2" is the third element. A refusal uses the same
// label.
std::string indexed(std::size_t i) {
    return "Value " + std::to_string(i);
}

template <class T>
T* exactly(engine::Asset& asset) {
    // The cast is unchecked and relies on the type name alone, so no two asset classes may share a
    // kTypeName. A subclass registered under its own name does not match its base.
    return std::string_view(asset.typeName()) == T::kTypeName ? static_cast<T*>(&asset) : nullptr;
}

// Six fixed rows come first, so price i sits at position 6 + i: "Value 2" is row 8. The two slots
// marked true open empty, so a save that leaves them alone does not write them.
std::vector<Slot> upgradeSlots(UpgradeVariable& u) {
    std::vector<Slot> slots = {
        {"Name", TextKind::Free, &u.UpgradeName},
        {"Upgrade Max Level", TextKind::Whole, &u.UpgradeMaxLevel},
        {"Initial Price", TextKind::Decimal, &u.InitialPrice, true},
        {"Initial Value", TextKind::Decimal, &u.InitialValue, true},
        {"Increase Per Level", TextKind::Decimal, &u.increasePerLevel},
        {"Increase Of Increase", TextKind::Decimal, &u.increaseOfIncrease},
    };
    for (std::size_t i = 0; i < u.upgradePrices.size(); ++i) {
        slots.push_back({indexed(i), TextKind::Decimal, &u.upgradePrices[i]});
    }
    return slots;
}

template <class List>
std::vector<Slot> listSlots(List& list, TextKind kind) {
    // The ID takes position 0, which puts element i at position i + 1. Rows exist for present
    // elements only, so the editor changes values but never a list's length.
    std::vector<Slot> slots = {{"ID", TextKind::Whole, &list.Id}};
    for (std::size_t i = 0; i < list.Value.size(); ++i) {
        slots.push_back({indexed(i), kind, &list.Value[i]});
    }
    return slots;
}

// The rows of the asset's exact kind, in the editor's order.
std::vector<Slot> slotsOf(engine::Asset& asset) {
    // Names are compared exactly, so at most one branch fits and the order of the tests does not
    // matter.
    if (auto* v = exactly<IntListVariable>(asset)) {
        return listSlots(*v, TextKind::Whole);
    }
    if (auto* v = exactly<FloatListVariable>(asset)) {
        return listSlots(*v, TextKind::Decimal);
    }
    if (auto* v = exactly<BoolVariable>(asset)) {
        return {{"ID", TextKind::Whole, &v->Id}, {"Value", TextKind::Whole, &v->Value, true}};
    }
    if (auto* v = exactly<ClampVariable>(asset)) {
        return {{"ID", TextKind::Whole, &v->Id},
                {"Max Value", TextKind::Decimal, &v->MaxValue},
                {"Min Value", TextKind::Decimal, &v->MinValue}};
    }
    if (auto* v = exactly<FloatVariable>(asset)) {
        return {{"ID", TextKind::Whole, &v->Id}, {"Value", TextKind::Decimal, &v->Value}};
    }
    if (auto* v = exactly<IntVariable>(asset)) {
        return {{"ID", TextKind::Whole, &v->Id}, {"Value", TextKind::Whole, &v->Value}};
    }
    if (auto* v = exactly<StringVariable>(asset)) {
        return {{"ID", TextKind::Whole, &v->Id}, {"Value", TextKind::Free, &v->Value}};
    }
    if (auto* v = exactly<UpgradeVariable>(asset)) {
        return upgradeSlots(*v);
    }
    // An unknown kind has no slots: `of` then gives no rows, and `write` returns "" without
    // changing anything.
    return {};
}

std::string currentText(const FieldPointer& field) {
    // One overload per alternative of FieldPointer: a type added there does not compile until it
    // is handled here and in Parse.
    struct Show {
        std::string operator()(const int* v) const { return std::to_string(*v); }
        std::string operator()(const float* v) const { return VariableRows::numberText(*v); }
        std::string operator()(const std::string* v) const { return *v; }
        std::string operator()(const bool* v) const { return *v ? "1" : "0"; }
    };
    return std::visit(Show{}, field);
}

// Why a text is no value of its field's type.
enum class Refusal { None, NotANumber, OutOfRange };

Refusal parseWhole(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    // An overflow such as "3000000000" is told apart from a text that is no number, so the tester
    // gets the fitting reason.
    if (error == std::errc::result_out_of_range) {
        return Refusal::OutOfRange;
    }
    // The whole text must be used up: "12a" parses as 12 but stops at the "a" and is refused. A
    // lone "-" fails in from_chars itself.
    return error == std::errc() && ptr == end ? Refusal::None : Refusal::NotANumber;
}

// Digits with at most one '.' and a leading '-', and at least one digit: the
// decimal input's own characters (no exponent, no "inf").
bool looksDecimal(std::string_view text) {
    // One leading minus is dropped, so a minus anywhere else fails in the loop. "-.5" and "5."
    // pass; "-", "." and "1.2.3" do not.
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    bool digit = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

Refusal parseDecimal(const std::string& text, float& out) {
    // This check comes first because from_chars would also take "inf", "nan" and exponents. It
    // also makes an end-of-text test unnecessary below, since each character is already known to
    // belong to the number.
    if (!looksDecimal(text)) {
        return Refusal::NotANumber;
    }
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data(), end, out).ec == std::errc()) {
        return Refusal::None;
    }
    // Past the float range, or so close to 0 that a float cannot hold it (then it is 0).
    double wide = 0.0;
    // The double shows which side of the float range was missed: a 1 with fifty zeros is too large
    // and is refused, while 0.00...01 with fifty zeros after the point goes on to become 0. The
    // limit also keeps the cast below defined.
    if (std::from_chars(text.data(), end, wide).ec != std::errc() ||
        std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max())) {
        return Refusal::OutOfRange;
    }
    out = static_cast<float>(wide);
    return Refusal::None;
}

// Parses `text` for `field`; on success `write` holds the assignment to make.
Refusal parse(const FieldPointer& field, const std::string& text, std::function<void()>& write) {
    struct Parse {
        const std::string& text;
        std::function<void()>& write;
        Refusal operator()(int* f) const {
            int v = 0;
            Refusal r = parseWhole(text, v);
            // Value and field pointer are captured by copy, so the assignment does not depend on
            // this call's locals, only on the asset. It is set even when the parse failed; the
            // caller must look at the result before using it.
            write = [f, v] { *f = v; };
            return r;
        }
        Refusal operator()(float* f) const {
            float v = 0.0f;
            Refusal r = parseDecimal(text, v);
            write = [f, v] { *f = v; };
            return r;
        }
        Refusal operator()(std::string* f) const {
            // Any text is a valid string, so this field never causes a refusal.
            write = [f, v = text] { *f = v; };
            return Refusal::None;
        }
        Refusal operator()(bool* f) const {
            int v = 0;
            Refusal r = parseWhole(text, v);
            // Any whole number other than 0 counts as true, so "2" and "-1" both set the flag.
            write = [f, v] { *f = v != 0; };
            return r;
        }
    };
    return std::visit(Parse{text, write}, field);
}

}  // namespace

std::vector<VariableRow> VariableRows::of(engine::Asset& asset) {
    std::vector<VariableRow> rows;
    for (const Slot& slot : slotsOf(asset)) {
        const bool isBool = std::holds_alternative<bool*>(slot.field);
        VariableRow row{slot.label, slot.kind, currentText(slot.field), ""};
        if (slot.opensEmpty) {
            // A number that opens empty shows its current value as the hint. A bool shows the
            // accepted input instead, so its current value does not appear in the row.
            row.hint = isBool ? kBoolHint : row.text;
            row.text.clear();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string VariableRows::write(engine::Asset& asset, const std::vector<std::string>& texts) {
    // Built afresh from the asset in the same order as when the rows were opened, so text i still
    // belongs to slot i. With fewer texts than slots, the remaining fields stay as they are.
    const std::vector<Slot> slots = slotsOf(asset);
    std::vector<std::function<void()>> writes;
    for (std::size_t i = 0; i < slots.size() && i < texts.size(); ++i) {
        if (texts[i].empty()) {
            continue;  // an empty row keeps its field
        }
        std::function<void()> write;
        // Nothing is assigned in this loop. For an IntVariable with the texts "7" and "x", the
        // ID's assignment is queued, then "Value: not a number" is returned and the ID keeps its
        // old value.
        switch (parse(slots[i].field, texts[i], write)) {
            case Refusal::NotANumber:
                return slots[i].label + ": not a number";
            case Refusal::OutOfRange:
                return slots[i].label + ": out of range";
            case Refusal::None:
                writes.push_back(std::move(write));
                break;
        }
    }
    // Reached only when every non-empty text parsed, so no refusal can leave the asset half
    // written.
    for (const std::function<void()>& write : writes) {
        write();
    }
    return "";
}

std::string VariableRows::nameOf(const engine::Asset& asset) {
    std::string_view name = asset.path();
    if (name.empty()) {
        name = asset.typeName();  // made in code: its kind is all there is to go by
    }
    // The folders go before the extension: for "v1.2/Speed", looking for the dot first would cut
    // the name down to "v1".
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    // Only the last dot counts, so "Boss.Hp.json" keeps "Boss.Hp".
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    return UpgradeButtonController::spacedName(name);
}

std::string VariableRows::numberText(float value) {
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same float, so
    // saving an untouched row does not alter its value: 0.1f shows as "0.1". The longest finite
    // float in this form takes about 50 characters, which fits the buffer.
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace game
