// MergeSlotStore: how a merge runner slot keeps its content in the mode's store.
//
// Design note. A slot's content lives under the slot's object name as a 2-vector
// (object type + 1, version + 1), (0, 0) when empty, through Data's 2-vector
// form; its equipped mark under the name followed by "0" as the int 1 or 0.
// Every write is flushed at once, so a game closed or killed right after a buy,
// a move, a merge or an equip finds the slots as the player left them. A
// stored content that names a type or version the mode does not have (an older
// or damaged store, a hand-edited file) reads as empty, with a log line naming
// the slot, and the other slots load as usual.
#pragma once

#include <optional>
#include <string>

#include "game/templates/merge_runner/ObjectTypes.h"

namespace engine {
class World;
}

namespace game {

class MergeSlotStore {
  public:
    MergeSlotStore() = delete;

    // What a slot holds: an object of `type` at `version` (0 = version one).
    struct Content {
        ObjectTypes type = ObjectTypes::ObjectType1;
        int version = 0;
    };

    // The content stored for slot `slotName`; empty when none is stored, when the
    // stored one is (0, 0), or when it names no type or version of the mode.
    static std::optional<Content> Read(engine::World& world, const std::string& slotName);
    // Stores `content` (or the empty slot) for `slotName` and flushes the store.
    static void Write(engine::World& world, const std::string& slotName,
                      const std::optional<Content>& content);
    // Whether slot `slotName` is marked as holding its type's equipped object.
    static bool IsEquipped(engine::World& world, const std::string& slotName);
    // Stores the equipped mark of `slotName` and flushes the store.
    static void SetEquipped(engine::World& world, const std::string& slotName, bool on);
    // The store key of the equipped mark: the slot's name followed by "0".
    static std::string EquippedKey(const std::string& slotName) { return slotName + "0"; }
    // The number the slot's name begins with ("03 Bench" -> 3); 0 without two digits.
    static int SlotNumber(const std::string& slotName);
};

}  // namespace game
