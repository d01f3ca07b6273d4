// WorldStatics: the values a world keeps for static fields of the game (WorldStatic):
// one slot per field, made from the field's initial value on first use and gone
// with the world.
#pragma once

#include <memory>
#include <unordered_map>

namespace engine {

class WorldStatics {
  public:
    // The slot of the field at `key`, holding `initial` when first asked for.
    template <class T>
    T& get(const void* key, const T& initial) {
        auto it = slots_.find(key);
        if (it == slots_.end() || it->second.type != &kTypeTag<T>) {
            // A key is a field's address; another type there is a new field.
            it = slots_.insert_or_assign(key, Slot{std::make_shared<T>(initial), &kTypeTag<T>})
                     .first;
        }
        return *static_cast<T*>(it->second.value.get());
    }
    // Drops the slot of the field at `key` (the field itself is going).
    void forget(const void* key) { slots_.erase(key); }
    // Number of fields this world holds a slot for.
    std::size_t size() const { return slots_.size(); }

  private:
    template <class T>
    static constexpr char kTypeTag = 0;  // its address names T

    struct Slot {
        std::shared_ptr<void> value;
        const void* type = nullptr;
    };
    std::unordered_map<const void*, Slot> slots_;
};

}  // namespace engine
