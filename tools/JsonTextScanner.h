// JsonTextScanner: finds where values sit in the text of one of our JSON files
// (// and /* */ comments allowed), so a tool can replace one value and leave every
// other byte of the file, comments and layout included, as the designer wrote it.
//
// Design note. The scanner only measures: it walks strings, numbers, literals,
// objects and arrays by their first character and skips whitespace and comments
// between tokens. It expects a file that already parsed; on text that does not
// scan it throws std::runtime_error naming the offset.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// The byte range [begin, end) of one value in the text.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// One member of an object: its decoded key and the span of its value.
struct TextMember {
    std::string key;
    TextSpan keySpan;
    TextSpan value;
};

class JsonTextScanner {
  public:
    // A scanner over `text`, which must outlive it.
    explicit JsonTextScanner(std::string_view text) : text_(text) {}

    // The document's one top-level value.
    TextSpan root() const;
    // The members of the object at `object`, in text order.
    std::vector<TextMember> members(TextSpan object) const;
    // The elements of the array at `array`, in order.
    std::vector<TextSpan> elements(TextSpan array) const;
    // The value of `key` in the object at `object`; false when it has none.
    bool member(TextSpan object, std::string_view key, TextSpan& out) const;
    // The comments in [from, to), a range between two values (blanks, commas and
    // comments only), in order.
    std::vector<TextSpan> comments(std::size_t from, std::size_t to) const;
    // The whitespace before the first non-blank character of the line holding `at`,
    // or an empty text when something else comes first on that line.
    std::string_view indentOfLine(std::size_t at) const;

  private:
    std::size_t skipBlank(std::size_t at) const;
    std::size_t skipValue(std::size_t at) const;
    std::size_t skipString(std::size_t at) const;
    std::size_t skipContainer(std::size_t at, char close) const;
    [[noreturn]] void fail(std::size_t at, const char* what) const;

    std::string_view text_;
};

}  // namespace tools
