// TemplatePool: idle copies of one scene object, made at level load and lent out
// in play, so that an object shown for a while (a money picture, a fallen piece)
// copies no tree when it comes and is not destroyed when it goes.
//
// Design note. Fill makes the copies on a shelf: an inactive object of its own
// whose children are the idle copies, each inactive itself. The shelf is an
// ordinary scene object, so the copies go with the scene. A pool's owner may give
// each copy's root components of its own after the source's (a fit, e.g. a body):
// they are left as they are. Take hands out the last copy on the shelf set to look
// exactly as world.instantiate(source, position, rotation, parent) (or its local
// pose form) would have made it at that moment: the tree's active flags, local poses, enabled
// flags, materials and texts, the root's local scale, then the world pose under `parent`, and the
// root activated last. A source whose tree no longer fits the copies (a child or component more or
// less, a particle effect with live particles) or an empty shelf gives a fresh copy instead,
// quietly. Give takes a copy back: a shelf copy is deactivated and put back on the shelf, a fresh
// one (or one whose shelf went with its scene) is destroyed, as before pooling.
//
// A copy of a pool is a new, empty pool: a copied component starts without the
// copies of the one it was copied from.
#pragma once

#include <cstddef>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

class TemplatePool {
  public:
    // A copy handed out by Take: off the shelf, or fresh.
    struct Copy {
        engine::SceneObject* object = nullptr;
        bool pooled = false;
    };
    // Gives an idle copy's root the owner's own components, after the source's.
    using Fit = void (*)(engine::SceneObject& copy);

    // The copies a pool needs to cover every copy out at once: copies are out
    // `lifetime` seconds and taken at most every `shortestInterval` seconds, and one
    // more covers a copy that goes back later in the frame that needs the next.
    static constexpr int CopiesAlive(float lifetime, float shortestInterval) {
        const float out = lifetime / shortestInterval;
        const int whole = static_cast<int>(out);
        return (static_cast<float>(whole) < out ? whole + 1 : whole) + 1;
    }

    TemplatePool() = default;
    TemplatePool(const TemplatePool&) {}
    TemplatePool& operator=(const TemplatePool&) {
        source_ = nullptr;
        shelf_ = nullptr;
        own_ = 0;
        return *this;
    }

    // Makes `count` idle copies of `source` on a new shelf under `shelves` (an
    // inactive object), named after the source; `fit` runs on each copy made.
    void Fill(const engine::SceneObject& source, engine::Transform& shelves, int count,
              Fit fit = nullptr);
    // A copy of `source` as world.instantiate(source, position, rotation, parent)
    // makes it: off the shelf when `source` is this pool's and a copy fits, else fresh.
    Copy Take(const engine::SceneObject& source, engine::Vec3 position, engine::Quat rotation,
              engine::Transform* parent);
    // A copy of `source` as world.instantiate(source, parent) makes it: the source's
    // local pose under `parent`; off the shelf or fresh as above.
    Copy Take(const engine::SceneObject& source, engine::Transform* parent);
    // Takes back a copy Take handed out (see Give below).
    void Give(const Copy& copy) const { Give(*copy.object, copy.pooled ? Shelf() : nullptr); }
    // Takes back `copy`, also after its pool moved or went (from a timed callback):
    // deactivated and put back on `shelf`, the Shelf() it came off; destroyed when
    // `shelf` is null (a fresh copy, or a shelf gone with its scene).
    static void Give(engine::SceneObject& copy, engine::SceneObject* shelf);

    // Copies on the shelf now, ready to take.
    int IdleCount() const;
    // The shelf, or null before Fill (or once the scene dropped it).
    engine::SceneObject* Shelf() const { return shelf_.get(); }

  private:
    // The idle copy to hand out for `source`, or null when a fresh copy is due.
    engine::SceneObject* Fitting(const engine::SceneObject& source) const;

    engine::Ref<engine::SceneObject> source_;
    engine::Ref<engine::SceneObject> shelf_;
    std::size_t own_ = 0;  // components a fit gave each copy's root
};

}  // namespace game
