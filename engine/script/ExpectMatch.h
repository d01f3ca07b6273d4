// expectMatches: whether a queried value is what a script's expect asked for.
//
// Numbers match within a small tolerance (game values are floats that build up
// over frames); arrays match item by item; an object matches on the keys the
// expected object names, ignoring the rest ({"position": [0, 1, 60]} checks a
// transform's position only); everything else must be equal.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// Largest difference two numbers may have, relative to the larger of 1 and |expected|.
constexpr double kExpectTolerance = 1e-4;

// True when `actual` matches `expected` by the rules above.
bool expectMatches(const nlohmann::json& expected, const nlohmann::json& actual);

}  // namespace engine
