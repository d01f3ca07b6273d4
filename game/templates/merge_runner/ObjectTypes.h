// The merge runner's object types and versions, and where each type's equipped
// level is stored.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/Data.h"

namespace game {

// The two kinds of mergeable object; the first carries the tag "ObjectType1".
enum class ObjectTypes : int32_t { ObjectType1 = 0, ObjectType2 = 1 };

// Number of object types and of versions.
inline constexpr int kObjectTypeCount = 2;
inline constexpr int kObjectVersionCount = 6;

// The store key of the equipped level of `type`.
constexpr std::string_view equippedLevelKey(ObjectTypes type) {
    return type == ObjectTypes::ObjectType1 ? Data::IngameWeapon : Data::IngameMetal;
}

}  // namespace game
