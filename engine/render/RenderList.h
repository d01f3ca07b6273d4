// RenderList: the components one world draws, each listed while it is enabled on
// an active object, so the renderer reads short lists instead of walking every
// object and its components each frame.
//
//     RenderList::of(world()).add(*this, renderSlot_);     // in onEnable
//     RenderList::remove(world(), *this, renderSlot_);     // in onDisable
//
// Design note. Components list themselves in onEnable and leave in onDisable,
// which also runs before destruction and when the world is torn down, so every
// listed pointer is a live component that isActiveAndEnabled. A component keeps
// its index in a RenderSlot, so leaving is O(1): it leaves a hole, and the next
// read closes the holes keeping the rest in the order they were listed. That
// order (the order the components were last enabled in) is the draw order of
// alike things: see-through meshes, sprites of one sortingOrder, text meshes.
// Each list starts with room for kReserved entries and closes its holes before
// it would grow, so enabling things in play (with nothing reading the lists, as
// in headless runs, or between reads) only grows a list past its most ever live.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/RenderSlot.h"
#include "engine/scene/System.h"

namespace engine {

class ParticleEffect;
class Renderer;
class SpriteRenderer;
class TextMesh;
class World;

class RenderList final : public System {
  public:
    // The world's list, added on first use.
    static RenderList& of(World& world);
    // Takes `item` off `world`'s list, if the world has one and `slot` is listed.
    template <class T>
    static void remove(World& world, T& item, RenderSlot& slot);

    // Lists a component at the end of its kind's list; `slot` is the component's own.
    void add(Renderer& renderer, RenderSlot& slot) { renderers_.add(renderer, slot); }
    void add(SpriteRenderer& sprite, RenderSlot& slot) { sprites_.add(sprite, slot); }
    void add(TextMesh& text, RenderSlot& slot) { textMeshes_.add(text, slot); }
    void add(ParticleEffect& effect, RenderSlot& slot) { particleEffects_.add(effect, slot); }

    // Drawn mesh and skinned mesh renderers, in the order listed.
    const std::vector<Renderer*>& renderers() { return renderers_.items(); }
    // Drawn sprite renderers, in the order listed.
    const std::vector<SpriteRenderer*>& sprites() { return sprites_.items(); }
    // Drawn text meshes, in the order listed.
    const std::vector<TextMesh*>& textMeshes() { return textMeshes_.items(); }
    // Drawn particle effects, in the order listed.
    const std::vector<ParticleEffect*>& particleEffects() { return particleEffects_.items(); }

  private:
    // One kind's components and their slots, side by side; null marks a hole.
    template <class T>
    class Entries {
      public:
        Entries();
        void add(T& item, RenderSlot& slot);
        void remove(RenderSlot& slot);
        const std::vector<T*>& items();

      private:
        void closeHoles();

        std::vector<T*> items_;
        std::vector<RenderSlot*> slots_;
        bool holes_ = false;
    };

    Entries<Renderer>& entries(Renderer&) { return renderers_; }
    Entries<SpriteRenderer>& entries(SpriteRenderer&) { return sprites_; }
    Entries<TextMesh>& entries(TextMesh&) { return textMeshes_; }
    Entries<ParticleEffect>& entries(ParticleEffect&) { return particleEffects_; }
    static RenderList* find(World& world);

    // Entries each kind's list has room for from the start.
    static constexpr std::size_t kReserved = 512;

    Entries<Renderer> renderers_;
    Entries<SpriteRenderer> sprites_;
    Entries<TextMesh> textMeshes_;
    Entries<ParticleEffect> particleEffects_;
};

template <class T>
void RenderList::remove(World& world, T& item, RenderSlot& slot) {
    if (RenderList* list = find(world); list != nullptr && slot.listed()) {
        list->entries(item).remove(slot);
    }
}

template <class T>
RenderList::Entries<T>::Entries() {
    items_.reserve(kReserved);
    slots_.reserve(kReserved);
}

template <class T>
void RenderList::Entries<T>::add(T& item, RenderSlot& slot) {
    if (slot.listed()) {
        return;
    }
    if (holes_ && items_.size() == items_.capacity()) {
        closeHoles();
    }
    slot.index_ = static_cast<int>(items_.size());
    items_.push_back(&item);
    slots_.push_back(&slot);
}

template <class T>
void RenderList::Entries<T>::remove(RenderSlot& slot) {
    auto index = static_cast<std::size_t>(slot.index_);
    items_[index] = nullptr;
    slots_[index] = nullptr;
    slot.index_ = -1;
    holes_ = true;
}

template <class T>
const std::vector<T*>& RenderList::Entries<T>::items() {
    if (holes_) {
        closeHoles();
    }
    return items_;
}

template <class T>
void RenderList::Entries<T>::closeHoles() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] != nullptr) {
            items_[out] = items_[i];
            slots_[out] = slots_[i];
            slots_[out]->index_ = static_cast<int>(out);
            ++out;
        }
    }
    items_.resize(out);
    slots_.resize(out);
    holes_ = false;
}

}  // namespace engine
