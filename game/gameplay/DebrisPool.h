// DebrisPool: idle copies of one scene object (a gun model of the hand, a holster
// of the belt), made at level load and lent out as debris, so that a throw copies
// no tree and a fallen piece is not destroyed.
//
// Design note. Fill makes the copies on a shelf: an inactive object of its own
// whose children are the idle copies, each inactive itself and carrying a disabled
// body and box collider after the source's components. The shelf is an ordinary
// scene object, so the copies go with the scene. Take hands out the last copy on
// the shelf set to look exactly as world.instantiate(source, position, rotation,
// parent) would have made it at that moment: the tree's active flags, local poses,
// enabled flags, materials and texts, the root's local scale, then the world pose
// under `parent`, and the root activated last. A source whose tree no longer fits
// the copies (a child or component more or less, a particle effect with live
// particles) or an empty shelf gives a fresh copy instead, quietly. Launch sends
// either off: a shelf copy is moved to the scene root, its body enabled with the
// velocity and no spin, its collider enabled (the steps and their order of a fresh
// copy's added body and collider), and it goes back to the shelf, deactivated,
// after its lifetime; a fresh copy is destroyed then, as before pooling.
//
// A copy of a pool is a new, empty pool: a copied component starts without the
// copies of the one it was copied from.
#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

class DebrisPool {
  public:
    // A copy handed out by Take: off the shelf, or fresh.
    struct Copy {
        engine::SceneObject* object = nullptr;
        bool pooled = false;
    };

    // The copies a pool needs to cover every piece alive at once: pieces live
    // `lifetime` seconds and come at most every `shortestInterval` seconds, and one
    // more covers a piece that goes back later in the frame that needs the next.
    static constexpr int CopiesAlive(float lifetime, float shortestInterval) {
        const float pieces = lifetime / shortestInterval;
        const int whole = static_cast<int>(pieces);
        return (static_cast<float>(whole) < pieces ? whole + 1 : whole) + 1;
    }

    DebrisPool() = default;
    DebrisPool(const DebrisPool&) {}
    DebrisPool& operator=(const DebrisPool&) {
        source_ = nullptr;
        shelf_ = nullptr;
        return *this;
    }

    // Makes `count` idle copies of `source` on a new shelf under `shelves` (an
    // inactive object), named after the source.
    void Fill(engine::SceneObject& source, engine::Transform& shelves, int count);
    // A copy of `source` as world.instantiate(source, position, rotation, parent)
    // makes it: off the shelf when `source` is this pool's and a copy fits, else fresh.
    Copy Take(engine::SceneObject& source, engine::Vec3 position, engine::Quat rotation,
              engine::Transform* parent);
    // Detaches the copy to the scene root and lets it fall with `velocity`; after
    // `lifetime` seconds of game time it goes back to the shelf (fresh: is destroyed).
    void Launch(const Copy& copy, engine::Vec3 velocity, float lifetime) const;

    // Copies on the shelf now, ready to take.
    int IdleCount() const;
    // The shelf, or null before Fill (or once the scene dropped it).
    engine::SceneObject* Shelf() const { return shelf_.get(); }

  private:
    engine::Ref<engine::SceneObject> source_;
    engine::Ref<engine::SceneObject> shelf_;
};

}  // namespace game
