// JsonText: reads JSON text the game did not write itself (scene, template and
// asset files, script values, remote values) without trusting its shape.
//
// Design note. The JSON library parses without recursion, but printing, copying
// and comparing a value recurse once per nesting level, so a file nested a hundred
// thousand arrays deep parses fine and then overflows the stack wherever it is
// used. Nesting is therefore refused while parsing, past kMaxJsonDepth levels (a
// scene object is two levels: the object and its "children" list, so objects may
// nest about 250 deep). A number too large for a double is refused as well, with
// the library's message cut down to what a designer needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deepest nesting of arrays and objects that JSON text may have.
inline constexpr int kMaxJsonDepth = 512;

struct JsonReadOptions {
    bool comments = false;  // accept // and /* */ comments
};

// The value of `text`, or nothing with `problem` set to a one-line reason
// ("broken JSON: ...", "number overflow: ...", "nested deeper than 512 levels").
std::optional<nlohmann::json> readJsonText(std::string_view text, std::string& problem,
                                           JsonReadOptions options = {});

// `value` printed compactly, cut to at most `maxChars` characters (ending in "...").
// Walks no deeper than it prints, so it is safe on any value.
std::string jsonPreview(const nlohmann::json& value, std::size_t maxChars);

}  // namespace engine
