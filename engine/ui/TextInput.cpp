/*
 * Edits a line of text under a character filter. Typing, erasing, setting the text and changing
 * the kind all end in change(), which stores the new text, updates the labels and then raises
 * onChanged. Focus goes through UISystem: a press asks for it and disabling gives it up, while
 * endEdit() raises onEndEdit only if the input was focused.
 */
#include "engine/ui/TextInput.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
const char* kindName(TextKind kind) {
    switch (kind) {
        case TextKind::Whole:
            return "whole numbers";
        case TextKind::Decimal:
            return "decimal numbers";
        case TextKind::Free:
            break;
    }
    return "free text";
}

bool isContinuationByte(char c) {
    // Bytes after the first in a UTF-8 character have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

// ==== Filter ====

bool TextInput::accepts(TextKind kind, std::string_view current, char c) {
    bool digit = c >= '0' && c <= '9';
    bool leadingMinus = c == '-' && current.empty();
    switch (kind) {
        case TextKind::Whole:
            return digit || leadingMinus;
        case TextKind::Decimal:
            return digit || leadingMinus ||
                   (c == '.' && current.find('.') == std::string_view::npos);
        case TextKind::Free:
            break;
    }
    return true;
}

std::string TextInput::filter(TextKind kind, std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Judged against what was kept so far, not against the input: for decimals "1-2.5.3"
        // becomes "12.53", and "x-5" becomes "-5" because the refused x leaves out empty.
        if (accepts(kind, out, c)) {
            out += c;
        }
    }
    return out;
}

// ==== Editing ====

void TextInput::setKind(TextKind kind) {
    kind_ = kind;
    change(filter(kind_, text_));
}

void TextInput::setText(std::string_view text) {
    std::string kept = filter(kind_, text);
    // Filtering only removes bytes, so an equal size means nothing was refused.
    if (kept.size() != text.size()) {
        world().log().error("TextInput takes " + std::string(kindName(kind_)) +
                                "; refused characters of \"" + std::string(text) + "\", kept \"" +
                                kept + "\"",
                            object().name());
    }
    change(std::move(kept));
}

void TextInput::setHint(std::string hint) {
    hint_ = std::move(hint);
    refreshLabels();
}

void TextInput::setTextLabel(Ref<Text> label) {
    textLabel_ = label;
    refreshLabels();
}

void TextInput::setHintLabel(Ref<Text> label) {
    hintLabel_ = label;
    refreshLabels();
}

void TextInput::type(std::string_view typed) {
    std::string next = text_;
    for (char c : typed) {
        if (accepts(kind_, next, c)) {
            next += c;
        }
    }
    change(std::move(next));
}

void TextInput::erase() {
    std::size_t n = text_.size();
    if (n == 0) {
        return;
    }
    // Steps back over continuation bytes to the character's first byte: "aé" is three bytes, n
    // goes from 3 to 1, and "a" stays.
    do {
        --n;
    } while (n > 0 && isContinuationByte(text_[n]));
    change(text_.substr(0, n));
}

void TextInput::change(std::string text) {
    // An unchanged text raises nothing, so a handler that sets the same text again does not loop.
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    refreshLabels();
    std::string now = text_;  // handlers may change the text again
    onChanged_->raise(now);
}

void TextInput::endEdit() {
    if (!focused_) {
        return;
    }
    // Cleared before the event, so a handler that leads back here does not raise it twice.
    focused_ = false;
    std::string now = text_;
    onEndEdit_->raise(now);
}

void TextInput::refreshLabels() {
    if (Text* label = textLabel_.get()) {
        label->setText(text_);
    }
    if (Text* hint = hintLabel_.get()) {
        hint->setText(hint_);
        hint->setEnabled(text_.empty());
    }
}

// ==== Lifecycle and pointer ====

void TextInput::onCreate() {
    // A text read from a file goes through the same filter as one set from code.
    std::string fromFile = std::move(text_);
    // A moved-from string has no guaranteed value; emptying it lets setText see the file's text as
    // a change.
    text_.clear();
    setText(fromFile);
}

void TextInput::onEnable() {
    Widget::onEnable();
    refreshLabels();
}

void TextInput::onDisable() {
    if (focused_) {
        UISystem::of(world()).focus(nullptr);
    }
    Widget::onDisable();
}

void TextInput::handlePointerDown(const PointerEvent& event) {
    (void)event;
    UISystem::of(world()).focus(this);
}

}  // namespace engine
