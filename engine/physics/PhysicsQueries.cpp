// Ray casts.
//
// Design note. A ray walks the contact broadphase's tree, which holds every
// registered collider, and each box the tree offers is tested exactly (Obb); the
// nearest entry wins, ties going to the collider enabled first.
#include "engine/physics/PhysicsTables.h"

#include "engine/physics/Collider.h"
#include "engine/scene/World.h"

namespace engine {

using namespace physics_tables;

// Walks the contact broadphase along a ray, keeping the nearest exact box hit.
struct PhysicsSystem::RayQuery : btBroadphaseRayCallback {
    const PhysicsSystem& system;
    Vec3 origin;
    Vec3 direction;
    float reach;
    bool found = false;
    uint32_t slot = 0;
    float distance = 0.0f;

    RayQuery(const PhysicsSystem& s, Vec3 from, Vec3 unitDirection, float maxDistance)
        : system(s), origin(from), direction(unitDirection), reach(maxDistance) {
        btVector3 d = toBullet(unitDirection);
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = maxDistance;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        uint32_t s = slotOf(proxy);
        const ColliderEntry& e = system.colliders_[s];
        if (!e.registered || system.isPending(e)) {
            return true;
        }
        std::optional<float> t = e.box.rayEntry(origin, direction, reach);
        if (t && (!found || *t < distance ||
                  (*t == distance && e.serial < system.colliders_[slot].serial))) {
            found = true;
            slot = s;
            distance = *t;
        }
        return true;
    }
};

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance) {
    Vec3 unit = direction.normalized();
    if (unit.sqrLength() == 0.0f || !(maxDistance >= 0.0f)) {
        world_.log().error("raycast needs a non-zero direction and a max distance of 0 or more");
        return std::nullopt;
    }
    float reach = std::min(maxDistance, kMaxRayDistance);
    RayQuery query(*this, origin, unit, reach);
    contactBroadphase_->rayTest(toBullet(origin), toBullet(origin + unit * reach), query);
    if (!query.found) {
        return std::nullopt;
    }
    const ColliderEntry& e = colliders_[query.slot];
    return RaycastHit{e.collider, e.object, origin + unit * query.distance, query.distance};
}

}  // namespace engine
