/*
 * Translates between a slot's content and the pair of floats kept in the store. Both numbers are
 * stored one higher than in memory, which leaves (0, 0) free to mean empty. Read checks the pair
 * before converting it back, and Write flushes even when it stores an empty slot.
 */
#include "game/templates/merge_runner/MergeSlotStore.h"

#include <cctype>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"

namespace game {

namespace {

// The 2-vector's component as the whole number it was stored as, or -1 when it
// is none (a fraction, a huge value, not a number).
int wholeNumber(float value) {
    // The range test comes before the cast because converting a float that does not fit an int is
    // undefined. 3.0 gives 3, while 2.5 and -1 both give -1.
    if (!std::isfinite(value) || value < 0.0f || value > 1000.0f || std::trunc(value) != value) {
        return -1;
    }
    return static_cast<int>(value);
}

}  // namespace

std::optional<MergeSlotStore::Content> MergeSlotStore::Read(engine::World& world,
                                                            const std::string& slotName) {
    const engine::Vec2 stored = Data::GetVector2(world, slotName, {0.0f, 0.0f});
    if (stored.x == 0.0f && stored.y == 0.0f) {
        return std::nullopt;
    }
    const int type = wholeNumber(stored.x);
    const int level = wholeNumber(stored.y);
    // A -1 from wholeNumber fails the lower bounds here. A half-empty pair such as (0, 3) also
    // lands here, since only (0, 0) counts as empty.
    if (type < 1 || type > kObjectTypeCount || level < 1 || level > kObjectVersionCount) {
        world.log().error("MergeSlotStore: the slot " + slotName + " holds type " +
                          std::to_string(stored.x) + " at level " + std::to_string(stored.y) +
                          ", which the game has not; the slot stays empty");
        return std::nullopt;
    }
    // A stored (2, 3) becomes ObjectType2 at version 2, and Write turns that back into (2, 3).
    return Content{static_cast<ObjectTypes>(type - 1), level - 1};
}

void MergeSlotStore::Write(engine::World& world, const std::string& slotName,
                           const std::optional<Content>& content) {
    if (content) {
        Data::SetVector2(world, slotName, static_cast<float>(static_cast<int>(content->type) + 1),
                         static_cast<float>(content->version + 1));
    } else {
        Data::SetVector2(world, slotName, 0.0f, 0.0f);
    }
    world.store().flush();
}

bool MergeSlotStore::IsEquipped(engine::World& world, const std::string& slotName) {
    return world.store().getInt(EquippedKey(slotName), 0) == 1;
}

void MergeSlotStore::SetEquipped(engine::World& world, const std::string& slotName, bool on) {
    world.store().setInt(EquippedKey(slotName), on ? 1 : 0);
    world.store().flush();
}

int MergeSlotStore::SlotNumber(const std::string& slotName) {
    // The casts to unsigned char matter: isdigit is undefined for a negative char, which a
    // non-ASCII name can contain.
    if (slotName.size() < 2 || std::isdigit(static_cast<unsigned char>(slotName[0])) == 0 ||
        std::isdigit(static_cast<unsigned char>(slotName[1])) == 0) {
        return 0;
    }
    return (slotName[0] - '0') * 10 + (slotName[1] - '0');
}

}  // namespace game
