// TextInput: a one-line field the player types into, with the kind of characters
// it accepts, a hint shown while it is empty, and the current text.
//
// Design note. The text never holds a character its kind refuses: typed text and
// text set from code go through the same filter, character by character, as if
// typed at the end. Whole numbers take digits and a leading '-'; decimal numbers
// take digits, a leading '-' and one '.'; free text takes anything. Text set from
// code that loses characters is logged, so a wrong value in code or a file shows.
//
// A press on the input focuses it; a press anywhere else ends the edit (onEndEdit).
// The platform's keyboard types into UISystem::focusedInput(). The input shows its
// text in textLabel and its hint in hintLabel (enabled only while the text is empty).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/FreshOnCopy.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace engine {

// The characters a text input accepts.
enum class TextKind : uint8_t {
    Free,     // anything
    Whole,    // digits, a leading '-'
    Decimal,  // digits, a leading '-', one '.'
};

class TextInput final : public Widget {
    ENGINE_COMPONENT(TextInput)

  public:
    // The fields scene files may set.
    static void describe(FieldTable<TextInput>& f) {
        f.field("kind", &TextInput::kind_);
        f.field("text", &TextInput::text_);
        f.field("hint", &TextInput::hint_);
        f.field("textLabel", &TextInput::textLabel_);
        f.field("hintLabel", &TextInput::hintLabel_);
    }

    // True when `kind` accepts `c` typed at the end of `current`.
    static bool accepts(TextKind kind, std::string_view current, char c);
    // `text` with every character `kind` refuses (typed in order) left out.
    static std::string filter(TextKind kind, std::string_view text);

    TextKind kind() const { return kind_; }  // what it accepts
    // Changes the kind; the text is filtered again.
    void setKind(TextKind kind);
    const std::string& text() const { return text_; }  // the current text
    // Sets the text from code; refused characters are left out and logged.
    void setText(std::string_view text);
    const std::string& hint() const { return hint_; }  // shown while the text is empty
    void setHint(std::string hint);                    // sets the hint
    // Types at the end; refused characters are dropped.
    void type(std::string_view typed);
    // Erases the last character (a whole UTF-8 sequence).
    void erase();
    // The text that shows the current text (the renderer puts the caret after it).
    const Ref<Text>& textLabel() const { return textLabel_; }
    // Sets the text that shows the current text.
    void setTextLabel(Ref<Text> label);
    // Sets the text that shows the hint while the text is empty.
    void setHintLabel(Ref<Text> label);
    // True between a press on it and the end of the edit.
    bool focused() const { return focused_; }

    // Raised with the new text after every change.
    Event<const std::string&>& onChanged() { return *onChanged_; }
    // Raised with the text when an edit ends (a press elsewhere, or disabling).
    Event<const std::string&>& onEndEdit() { return *onEndEdit_; }

    bool handlesPointer() const override { return true; }

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void handlePointerDown(const PointerEvent& event) override;

  private:
    friend class UISystem;
    void change(std::string text);
    void endEdit();
    void refreshLabels();

    TextKind kind_ = TextKind::Free;
    std::string text_;
    std::string hint_;
    Ref<Text> textLabel_;
    Ref<Text> hintLabel_;
    bool focused_ = false;
    FreshOnCopy<Event<const std::string&>> onChanged_;
    FreshOnCopy<Event<const std::string&>> onEndEdit_;
};

}  // namespace engine
