// BallLevels: the five levels of a merge clicker ball, lowest first. Two balls of
// one level merge into one of the next; `five` is the top and never merges.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

enum class BallLevels : int32_t {
    one = 0,
    two = 1,
    three = 2,
    four = 3,
    five = 4,
};

// How many levels there are.
inline constexpr int kBallLevelCount = 5;

// The level's own name as a ball shows it ("one", "two" ...); "" out of range.
constexpr std::string_view BallLevelName(BallLevels level) {
    constexpr std::string_view kNames[kBallLevelCount] = {"one", "two", "three", "four", "five"};
    const auto index = static_cast<int32_t>(level);
    return index >= 0 && index < kBallLevelCount ? kNames[index] : std::string_view{};
}

// The level after `level` (`five` stays `five`).
constexpr BallLevels NextBallLevel(BallLevels level) {
    return level == BallLevels::five ? level
                                     : static_cast<BallLevels>(static_cast<int32_t>(level) + 1);
}

}  // namespace game
