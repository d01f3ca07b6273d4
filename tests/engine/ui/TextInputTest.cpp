/*
 * Checks which characters a text input keeps and how a pointer press starts and ends an edit.
 * Characters arrive one key at a time through type or all at once through setText, and both paths
 * must leave the same text. The focus test goes through the whole UI: a tap makes the input the
 * system's focused one, edits reach its label, and a tap elsewhere reports the finished text.
 */
#include "engine/ui/TextInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/UIRig.h"

using engine::TextInput;
using engine::TextKind;

TEST(UITextInput, AnInputNeverHoldsACharacterItsKindRefuses) {
    struct Case {
        TextKind kind;
        const char* given;
        const char* kept;
    };
    // A refused character is dropped alone and what follows is still considered: in "-1.2.3" the
    // second point goes but the 3 stays, giving "-1.23".
    const Case cases[] = {
        {TextKind::Decimal, "12a.5", "12.5"}, {TextKind::Decimal, "-1.2.3", "-1.23"},
        {TextKind::Decimal, "1-2", "12"},     {TextKind::Decimal, "abc", ""},
        {TextKind::Decimal, "3,5e2", "352"},  {TextKind::Decimal, ".5", ".5"},
        {TextKind::Whole, "-7.5x", "-75"},    {TextKind::Whole, "--3", "-3"},
        {TextKind::Free, "a1.-", "a1.-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        test::UIRig rig;
        auto& input = rig.rect("Input", {0, 0}, {400, 80}).object().addComponent<TextInput>();
        input.setKind(c.kind);
        for (char ch : std::string(c.given)) {
            input.type(std::string(1, ch));  // typed one key at a time
        }
        EXPECT_EQ(input.text(), c.kept);

        // Emptied first so that the next check rests on setText and not on the text typing left
        // behind.
        input.setText("");
        input.setText(c.given);  // set from code: the same filter, and a log line if it bit
        EXPECT_EQ(input.text(), c.kept);
        EXPECT_EQ(rig.world.log().contains("refused"), std::string(c.given) != c.kept);
    }
}

TEST(UITextInput, APressFocusesItAndAPressElsewhereEndsTheEdit) {
    test::UIRig rig;
    engine::SceneObject& field = rig.rect("Speed", {100, 100}, {400, 80}).object();
    auto& shown = rig.rect("Text", {0, 0}, {400, 80}, &field).object().addComponent<engine::Text>();
    auto& hint = rig.rect("Hint", {0, 0}, {400, 80}, &field).object().addComponent<engine::Text>();
    auto& input = field.addComponent<TextInput>();
    input.setKind(TextKind::Decimal);
    input.setHint("speed");
    input.setTextLabel(&shown);
    input.setHintLabel(&hint);
    EXPECT_EQ(hint.text(), "speed");
    EXPECT_TRUE(hint.enabled());
    std::vector<std::string> ended;
    input.onEndEdit().addOwned(&ended, [&ended](const std::string& t) { ended.push_back(t); });

    rig.tap({150, 120}, {150, 120});
    ASSERT_EQ(rig.ui.focusedInput(), &input);
    EXPECT_TRUE(input.focused());
    // "4x2" keeps "42", the erase takes the 2, and ".5" then makes "4.5".
    rig.ui.focusedInput()->type("4x2");
    rig.ui.focusedInput()->erase();
    rig.ui.focusedInput()->type(".5");
    EXPECT_EQ(shown.text(), "4.5");
    EXPECT_FALSE(hint.enabled());

    // Well outside the field, which covers x 100 to 500 and y 100 to 180.
    rig.tap({900, 1500}, {900, 1500});
    EXPECT_FALSE(input.focused());
    EXPECT_EQ(rig.ui.focusedInput(), nullptr);
    EXPECT_EQ(ended, std::vector<std::string>{"4.5"});
}
