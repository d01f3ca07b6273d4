/*
 * Shared helpers for converting fields to and from JSON, plus the reader for int. Bad input ends
 * in mismatch(), which throws a LoadError quoting a shortened preview of the value.
 */
#include "engine/assets/FieldKind.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <limits>

#include "engine/core/JsonText.h"

namespace engine::fieldkind {

namespace {
constexpr std::size_t kShownChars = 40;
}  // namespace

std::string shown(const nlohmann::json& value) {
    return jsonPreview(value, kShownChars);
}

void mismatch(const char* expected, const nlohmann::json& got) {
    throw LoadError(std::string("expected ") + expected + ", got " + shown(got));
}

nlohmann::json number(float value) {
    // The shortest decimal for the float, so written files read as the designer typed them.
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc{}) {
        return static_cast<double>(value);
    }
    *end = '\0';
    // Casting 0.1f straight to double would give 0.10000000149011612; going through the text "0.1"
    // gives 0.1.
    return std::strtod(text, nullptr);
}

void readNumbers(const nlohmann::json& in, float* out, std::size_t min, std::size_t max,
                 const char* expected) {
    // `out` must have room for `max` floats. Elements ahead of a bad one are already written when
    // this throws.
    if (!in.is_array() || in.size() < min || in.size() > max) {
        mismatch(expected, in);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (!in[i].is_number()) {
            mismatch(expected, in);
        }
        out[i] = in[i].get<float>();
    }
}

Handle remapped(Handle original, const Remap& remap) {
    for (const auto& [from, to] : remap) {
        if (from == original) {
            return to;
        }
    }
    // A target outside the copied set keeps its original handle.
    return original;
}

std::string demangle(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && readable != nullptr ? readable : mangled;
    // __cxa_demangle allocates with malloc, so the text is copied into `out` before being freed
    // here.
    std::free(readable);
    return out;
}

}  // namespace engine::fieldkind

namespace engine {

void FieldKind<int>::read(int& out, const nlohmann::json& in, FieldReader&) {
    if (!in.is_number_integer()) {
        fieldkind::mismatch("a whole number", in);
    }
    // Unsigned values are compared as uint64_t because a huge one could turn negative as int64_t
    // and pass. 2147483647 fits; 2147483648 is refused.
    bool fits = in.is_number_unsigned()
                    ? in.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                    : in.get<int64_t>() >= std::numeric_limits<int>::min() &&
                          in.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        fieldkind::mismatch("a whole number that fits an int", in);
    }
    out = in.get<int>();
}

}  // namespace engine
