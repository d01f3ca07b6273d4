// The editor's rows of each kind of variable asset, and saving typed texts back
// by position: empty rows keep their fields, a flag takes 0 or another whole
// number, and one text that does not read as its field's type refuses it all.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/TextInput.h"
#include "game/core/BoolVariable.h"
#include "game/core/ClampVariable.h"
#include "game/core/FloatListVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/IntListVariable.h"
#include "game/core/IntVariable.h"
#include "game/core/SimpleAudioEvent.h"
#include "game/core/StringVariable.h"
#include "game/core/UpgradeVariable.h"
#include "game/ui/developer_page/VariableRows.h"

namespace {

using engine::TextKind;
using game::VariableRow;
using game::VariableRows;

// The three prices give the rows Value 0 to Value 2, and 20.5 covers a fraction.
// valueIncreasePerLevel is filled in although it has no row, so that a save touching it could be
// noticed.
std::shared_ptr<game::UpgradeVariable> weaponPower() {
    auto u = std::make_shared<game::UpgradeVariable>();
    u->UpgradeName = "WeaponPower";
    u->UpgradeMaxLevel = 20;
    u->InitialPrice = 50.0f;
    u->InitialValue = 1.0f;
    u->valueIncreasePerLevel = 1.0f;
    u->upgradePrices = {10.0f, 20.5f, 40.0f};
    u->increasePerLevel = 30.0f;
    u->increaseOfIncrease = 10.0f;
    return u;
}

// Builds one asset per kind, with an ID that differs between the kinds that have one, so a
// mixed-up case shows in the output. A name that matches none of the cases falls through to an
// audio event, which has no rows; a misspelt kind therefore appears as an empty list.
std::shared_ptr<engine::Asset> made(const char* kind) {
    // Copied into a string so that the comparisons below look at the characters and not at
    // pointers.
    const std::string k = kind;
    if (k == "IntList") {
        auto v = std::make_shared<game::IntListVariable>();
        v->Id = 4;
        v->Value = {1, -2};
        return v;
    }
    if (k == "FloatList") {
        auto v = std::make_shared<game::FloatListVariable>();
        v->Id = 5;
        v->Value = {0.5f};
        return v;
    }
    if (k == "Bool") {
        auto v = std::make_shared<game::BoolVariable>();
        v->Id = 6;
        v->Value = true;
        return v;
    }
    if (k == "Clamp") {
        auto v = std::make_shared<game::ClampVariable>();
        v->Id = 7;
        v->MaxValue = 2.5f;
        v->MinValue = -2.5f;
        return v;
    }
    if (k == "Float") {
        auto v = std::make_shared<game::FloatVariable>();
        v->Id = 8;
        v->Value = 5.5f;
        return v;
    }
    if (k == "Int") {
        auto v = std::make_shared<game::IntVariable>();
        v->Id = 9;
        v->Value = 120;
        return v;
    }
    if (k == "String") {
        auto v = std::make_shared<game::StringVariable>();
        v->Id = 1;
        v->Value = "holstergame";
        return v;
    }
    if (k == "Upgrade") {
        return weaponPower();
    }
    return std::make_shared<game::SimpleAudioEvent>();
}

// Turns rows into one line each, such as "Value (whole) [] {0 or 1}", with braces only when there
// is a hint. The tests also use this text as a snapshot of an asset before and after a save, so it
// covers just the fields that have rows.
std::string shown(const std::vector<VariableRow>& rows) {
    std::string out;
    for (const VariableRow& r : rows) {
        const char* kind = r.kind == TextKind::Whole     ? "whole"
                           : r.kind == TextKind::Decimal ? "decimal"
                                                         : "free";
        out += r.label + " (" + kind + ") [" + r.text + "]" +
               (r.hint.empty() ? "" : " {" + r.hint + "}") + "\n";
    }
    return out;
}

}  // namespace

TEST(VariableRows, EachKindOpensItsRowsInOrder) {
    struct Case {
        const char* kind;
        const char* rows;
    };
    // The ID comes first in each kind that has one, while an upgrade begins with its name. A flag
    // and an upgrade's two initial values open with an empty text and show a hint instead. List
    // entries are numbered from zero and follow the fixed rows.
    const Case cases[] = {
        {"IntList", "ID (whole) [4]\nValue 0 (whole) [1]\nValue 1 (whole) [-2]\n"},
        {"FloatList", "ID (whole) [5]\nValue 0 (decimal) [0.5]\n"},
        {"Bool", "ID (whole) [6]\nValue (whole) [] {0 or 1}\n"},
        {"Clamp", "ID (whole) [7]\nMax Value (decimal) [2.5]\nMin Value (decimal) [-2.5]\n"},
        {"Float", "ID (whole) [8]\nValue (decimal) [5.5]\n"},
        {"Int", "ID (whole) [9]\nValue (whole) [120]\n"},
        {"String", "ID (whole) [1]\nValue (free) [holstergame]\n"},
        {"Upgrade",
         "Name (free) [WeaponPower]\nUpgrade Max Level (whole) [20]\n"
         "Initial Price (decimal) [] {50}\nInitial Value (decimal) [] {1}\n"
         "Increase Per Level (decimal) [30]\nIncrease Of Increase (decimal) [10]\n"
         "Value 0 (decimal) [10]\nValue 1 (decimal) [20.5]\nValue 2 (decimal) [40]\n"},
        {"SimpleAudioEvent", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(shown(VariableRows::of(*made(c.kind))), c.rows);
    }
}

TEST(VariableRows, SavingReadsTheRowsByPositionAndKeepsEmptyOnes) {
    auto list = std::static_pointer_cast<game::IntListVariable>(made("IntList"));
    // Position 0 is the ID, 1 is Value 0 and 2 is Value 1, so the third text replaces -2 and the
    // empty ones leave 4 and 1 alone.
    EXPECT_EQ(VariableRows::write(*list, {"", "", "-9"}), "");
    EXPECT_EQ(list->Id, 4);
    EXPECT_EQ(list->Value, (std::vector<int>{1, -9}));

    auto upgrade = weaponPower();
    // Nine texts for nine rows: 0 is the name, 2 the initial price, 5 the increase of increase and
    // 8 the last list price. Changing the order of the rows changes which field each text reaches.
    EXPECT_EQ(VariableRows::write(*upgrade, {"Power", "", "75.5", "", "", "-3", "", "", "99"}), "");
    EXPECT_EQ(upgrade->UpgradeName, "Power");
    EXPECT_EQ(upgrade->UpgradeMaxLevel, 20);
    EXPECT_FLOAT_EQ(upgrade->InitialPrice, 75.5f);
    EXPECT_FLOAT_EQ(upgrade->InitialValue, 1.0f);
    EXPECT_FLOAT_EQ(upgrade->increaseOfIncrease, -3.0f);
    EXPECT_EQ(upgrade->upgradePrices, (std::vector<float>{10.0f, 20.5f, 99.0f}));
    EXPECT_FLOAT_EQ(upgrade->valueIncreasePerLevel, 1.0f) << "not offered, never written";

    auto same = weaponPower();
    // Nine empty texts, one per row, save successfully and change nothing. It follows that a name
    // cannot be cleared by emptying its row.
    EXPECT_EQ(VariableRows::write(*same, std::vector<std::string>(9, "")), "");
    EXPECT_EQ(shown(VariableRows::of(*same)), shown(VariableRows::of(*weaponPower())));
}

TEST(VariableRows, AFlagTakesZeroAsFalseAndAnyOtherWholeNumberAsTrue) {
    struct Case {
        bool before;
        const char* typed;
        bool after;
    };
    // The two empty cases start from true and from false, to show that an empty text keeps the old
    // value and does not count as zero. The nonzero cases start from false, so the flag has to
    // change.
    const Case cases[] = {
        {true, "", true},   {false, "", false}, {true, "0", false},
        {false, "1", true}, {false, "7", true}, {false, "-1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        game::BoolVariable flag;
        flag.Value = c.before;
        EXPECT_EQ(VariableRows::write(flag, {"", c.typed}), "");
        EXPECT_EQ(flag.Value, c.after);
    }
}

TEST(VariableRows, ATextThatIsNoNumberRefusesTheWholeSave) {
    struct Case {
        const char* kind;
        std::vector<std::string> texts;
        const char* refusal;
    };
    // The whole-number limits are missed by one on either side: 2147483648 is just above the
    // largest 32-bit int and -2147483649 just below the smallest. Forty nines, about 1e40, exceed
    // the largest float, about 3.4e38. Exponents and "inf" are refused although common parsers
    // read them. Several lists are shorter than the rows; positions still count from the front.
    const Case cases[] = {
        {"Upgrade", {"Power", "", "-"}, "Initial Price: not a number"},
        {"Upgrade", {"Power", "", "", "."}, "Initial Value: not a number"},
        {"Upgrade", {"Power", "2147483648"}, "Upgrade Max Level: out of range"},
        {"Upgrade",
         {"Power", "", "", "", std::string(40, '9')},
         "Increase Per Level: out of range"},
        {"Upgrade", {"Power", "", "", "", "", "", "", "", "-."}, "Value 2: not a number"},
        {"Int", {"-2147483649", "3"}, "ID: out of range"},
        {"Bool", {"", "-"}, "Value: not a number"},
        {"Float", {"", "1e5"}, "Value: not a number"},
        {"Float", {"", "inf"}, "Value: not a number"},
        {"Clamp", {"", "4", "abc"}, "Min Value: not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        std::shared_ptr<engine::Asset> asset = made(c.kind);
        // Most cases put a good text before or after the bad one, so writing row by row while
        // reading would show up as a difference from this snapshot.
        const std::string before = shown(VariableRows::of(*asset));
        EXPECT_EQ(VariableRows::write(*asset, c.texts), c.refusal);
        EXPECT_EQ(shown(VariableRows::of(*asset)), before) << "nothing was written";
    }
}

TEST(VariableRows, DecimalsReadInEveryFormTheInputAccepts) {
    struct Case {
        const char* typed;
        float value;
    };
    // The 39-digit number is the largest float and must still be accepted. The last one, 1e-50, is
    // smaller than any float above zero and reads as 0 instead of being out of range.
    // EXPECT_FLOAT_EQ treats -0 and 0 as equal, so the sign of "-0" is not checked.
    const Case cases[] = {
        {"5.", 5.0f},
        {".5", 0.5f},
        {"-.25", -0.25f},
        {"-0", 0.0f},
        {"007", 7.0f},
        {"340282346638528859811704183484516925440", 3.4028234663852886e38f},
        {"0.00000000000000000000000000000000000000000000000001", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        game::FloatVariable number;
        EXPECT_EQ(VariableRows::write(number, {"", c.typed}), "");
        EXPECT_FLOAT_EQ(number.Value, c.value);
        // The text made from the value goes back through the same reader, which refuses exponents,
        // so numberText has to write even the largest float digit by digit.
        EXPECT_EQ(VariableRows::write(number, {"", VariableRows::numberText(number.Value)}), "");
        EXPECT_FLOAT_EQ(number.Value, c.value) << "the shown text reads back the same";
    }
}
