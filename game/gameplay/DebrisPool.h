// DebrisPool: idle copies of one scene object (a gun model of the hand, a holster
// of the belt), made at level load and lent out as debris, so that a throw copies
// no tree and a fallen piece is not destroyed.
//
// Design note. The copies are a TemplatePool's, each carrying a disabled body and
// box collider after the source's components; Take hands one out looking exactly
// as world.instantiate would make it (or a fresh copy). Launch sends either off: a
// shelf copy is moved to the scene root, its body enabled with the velocity and no
// spin, its collider enabled (the steps and their order of a fresh copy's added
// body and collider), and it goes back to the shelf, deactivated, after its
// lifetime; a fresh copy is destroyed then, as before pooling.
//
// A copy of a pool is a new, empty pool: a copied component starts without the
// copies of the one it was copied from.
#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/helper/TemplatePool.h"

namespace game {

class DebrisPool {
  public:
    using Copy = TemplatePool::Copy;

    // The copies a pool needs to cover every piece alive at once: pieces live
    // `lifetime` seconds and come at most every `shortestInterval` seconds.
    static constexpr int CopiesAlive(float lifetime, float shortestInterval) {
        return TemplatePool::CopiesAlive(lifetime, shortestInterval);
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
    int IdleCount() const { return copies_.IdleCount(); }
    // The shelf, or null before Fill (or once the scene dropped it).
    engine::SceneObject* Shelf() const { return copies_.Shelf(); }

  private:
    TemplatePool copies_;
};

}  // namespace game
