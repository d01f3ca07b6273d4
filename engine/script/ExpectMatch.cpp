/*
 * Compares an expected JSON value with an actual one recursively, with tolerance for numbers and
 * exact equality for other plain values or mismatched kinds.
 */
#include "engine/script/ExpectMatch.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool expectMatches(const nlohmann::json& expected, const nlohmann::json& actual) {
    if (expected.is_number() && actual.is_number()) {
        double e = expected.get<double>();
        // The tolerance is absolute up to magnitude 1 and relative above it: expecting 200 allows
        // 200 times kExpectTolerance.
        return std::abs(e - actual.get<double>()) <= kExpectTolerance * std::max(1.0, std::abs(e));
    }
    if (expected.is_array() && actual.is_array()) {
        if (expected.size() != actual.size()) {
            return false;
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (!expectMatches(expected[i], actual[i])) {
                return false;
            }
        }
        return true;
    }
    if (expected.is_object() && actual.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            // Extra keys in `actual` are ignored. The contains test must come first, because
            // indexing a const object needs an existing key.
            if (!actual.contains(key) || !expectMatches(value, actual[key])) {
                return false;
            }
        }
        return true;
    }
    return expected == actual;
}

}  // namespace engine
