/*
 * Walks JSON text by offsets, building no tree and changing nothing in the text. Each skip helper
 * takes the offset where it starts and returns the one just past what it skipped; skipValue and
 * skipContainer call each other for nested values. The public methods turn these offsets into
 * spans, and a value span from root, members or elements can be passed back in to go one level
 * deeper.
 */
#include "tools/JsonTextScanner.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace tools {

TextSpan JsonTextScanner::root() const {
    const std::size_t begin = skipBlank(0);
    return {begin, skipValue(begin)};
}

std::vector<TextMember> JsonTextScanner::members(TextSpan object) const {
    if (object.begin >= text_.size() || text_[object.begin] != '{') {
        fail(object.begin, "expected an object");
    }
    std::vector<TextMember> out;
    std::size_t at = skipBlank(object.begin + 1);
    while (at < object.end && text_[at] != '}') {
        TextMember m;
        m.keySpan = {at, skipString(at)};
        m.key = nlohmann::json::parse(text_.substr(at, m.keySpan.end - at)).get<std::string>();
        at = skipBlank(m.keySpan.end);
        if (at >= text_.size() || text_[at] != ':') {
            fail(at, "expected ':'");
        }
        at = skipBlank(at + 1);
        m.value = {at, skipValue(at)};
        out.push_back(std::move(m));
        at = skipBlank(out.back().value.end);
        // A comma before the closing bracket is accepted: after it the loop sees '}' and ends.
        if (at < text_.size() && text_[at] == ',') {
            at = skipBlank(at + 1);
        }
    }
    return out;
}

std::vector<TextSpan> JsonTextScanner::elements(TextSpan array) const {
    if (array.begin >= text_.size() || text_[array.begin] != '[') {
        fail(array.begin, "expected an array");
    }
    std::vector<TextSpan> out;
    std::size_t at = skipBlank(array.begin + 1);
    while (at < array.end && text_[at] != ']') {
        out.push_back({at, skipValue(at)});
        at = skipBlank(out.back().end);
        if (at < text_.size() && text_[at] == ',') {
            at = skipBlank(at + 1);
        }
    }
    return out;
}

bool JsonTextScanner::member(TextSpan object, std::string_view key, TextSpan& out) const {
    // With duplicate keys the first one wins; with no match, out keeps its old value.
    for (const TextMember& m : members(object)) {
        if (m.key == key) {
            out = m.value;
            return true;
        }
    }
    return false;
}

std::vector<TextSpan> JsonTextScanner::comments(std::size_t from, std::size_t to) const {
    std::vector<TextSpan> out;
    std::size_t at = from;
    while (at < to) {
        if (text_.substr(at, 2) == "//") {
            // Without a newline find gives npos, which min cuts back to the end of the range. The
            // newline itself stays outside the span.
            const std::size_t end = std::min(text_.find('\n', at), to);
            out.push_back({at, end});
            at = end;
        } else if (text_.substr(at, 2) == "/*") {
            const std::size_t end = text_.find("*/", at + 2);
            if (end == std::string_view::npos) {
                fail(at, "unterminated comment");
            }
            out.push_back({at, end + 2});
            at = end + 2;
        } else {
            ++at;
        }
    }
    return out;
}

std::string_view JsonTextScanner::indentOfLine(std::size_t at) const {
    // Searching from at - 1 keeps a newline at the offset itself from counting as the line's
    // start. For '{', a newline, two spaces and a key, at is 4, the newline is found at 1, and the
    // result is the two spaces in [2, 4).
    std::size_t lineStart = text_.rfind('\n', at == 0 ? 0 : at - 1);
    lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    std::size_t first = lineStart;
    while (first < at && (text_[first] == ' ' || text_[first] == '\t')) {
        ++first;
    }
    return first == at ? text_.substr(lineStart, first - lineStart) : std::string_view();
}

// ==== Tokens ====

std::size_t JsonTextScanner::skipBlank(std::size_t at) const {
    while (at < text_.size()) {
        const char c = text_[at];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++at;
        } else if (text_.substr(at, 2) == "//") {
            const std::size_t end = text_.find('\n', at);
            at = end == std::string_view::npos ? text_.size() : end + 1;
        } else if (text_.substr(at, 2) == "/*") {
            const std::size_t end = text_.find("*/", at + 2);
            if (end == std::string_view::npos) {
                fail(at, "unterminated comment");
            }
            at = end + 2;
        } else {
            break;
        }
    }
    return at;
}

std::size_t JsonTextScanner::skipValue(std::size_t at) const {
    if (at >= text_.size()) {
        fail(at, "expected a value");
    }
    switch (text_[at]) {
        case '"':
            return skipString(at);
        case '{':
            return skipContainer(at, '}');
        case '[':
            return skipContainer(at, ']');
        default:
            break;
    }
    // A number or a literal: up to the next delimiter.
    std::size_t end = at;
    while (end < text_.size() &&
           std::string_view(",}] \t\r\n/").find(text_[end]) == std::string_view::npos) {
        ++end;
    }
    if (end == at) {
        fail(at, "expected a value");
    }
    return end;
}

std::size_t JsonTextScanner::skipString(std::size_t at) const {
    if (at >= text_.size() || text_[at] != '"') {
        fail(at, "expected a string");
    }
    for (std::size_t i = at + 1; i < text_.size(); ++i) {
        if (text_[i] == '\\') {
            ++i;
        } else if (text_[i] == '"') {
            return i + 1;
        }
    }
    fail(at, "unterminated string");
}

std::size_t JsonTextScanner::skipContainer(std::size_t at, char close) const {
    // For {"a": 1} the key starts at 1, the colon is met at 4, the value is skipped from 6 to 7,
    // and the '}' at 7 makes the result 8.
    std::size_t i = skipBlank(at + 1);
    while (i < text_.size() && text_[i] != close) {
        i = skipBlank(skipValue(i));
        if (i < text_.size() && text_[i] == ':') {  // an object's key was skipped
            i = skipBlank(skipValue(skipBlank(i + 1)));
        }
        if (i < text_.size() && text_[i] == ',') {
            i = skipBlank(i + 1);
        } else if (i < text_.size() && text_[i] != close) {
            fail(i, "expected ',' or the closing bracket");
        }
    }
    if (i >= text_.size()) {
        // Reports the opening bracket, since the end of the text would not show which one was left
        // open.
        fail(at, "unclosed object or array");
    }
    return i + 1;
}

void JsonTextScanner::fail(std::size_t at, const char* what) const {
    throw std::runtime_error("offset " + std::to_string(at) + ": " + what);
}

}  // namespace tools
