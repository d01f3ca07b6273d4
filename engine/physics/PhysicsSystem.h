// PhysicsSystem: the physics world of one World, on the Bullet library: bodies,
// colliders, contacts and ray casts.
//
// Design note. Bullet plays three parts. A dynamics world (btDiscreteDynamicsWorld)
// moves the dynamic bodies and makes solid colliders collide; it holds only what
// takes part in collisions: bodies with solid colliders, dynamic bodies, and solid
// colliders without a body (fixed, following their transforms). A second broadphase
// (btDbvtBroadphase) holds every collider and, through its filter groups, proposes
// only the pairs that may report contacts: a trigger and at least one body. The
// exact test of each proposed pair runs on the true rotated boxes (Obb), swept over
// the step so that a fast trigger meets a thin collider in its path; ray casts walk
// the same broadphase and test the boxes exactly too.
//
// One physics step (World::runFrame calls onPhysicsStep, 0.02 s of game time):
//   1. kinematic bodies and colliders without a dynamic body take their
//      transforms' poses; dynamic bodies whose transform was moved are teleported.
//      Only the transforms that moved since the last step are read: the colliders'
//      transforms are watched (Transform::watch) and list themselves when moved, and
//      their colliders are taken in slot order
//   2. the dynamics world steps, while a dynamic body is awake (or was added,
//      woken by a velocity or force, teleported, or a solid moved that may wake
//      it); dynamic bodies write their poses back. Bodies sleep as Bullet decides
//      (still for two seconds), so a level standing still does not step it
//   3. every collider that moved gets bounds covering its motion since the last
//      step; the broadphase proposes pairs; the exact tests give the step's set of
//      overlapping pairs, gathered before any game code runs
//   4. the ContactTracker compares that set with the last one and reports enter,
//      stay and exit, in a fixed order, through the components' contact hooks
// A collider that leaves (disabled, its object deactivated or destroyed) ends its
// contacts at once: the remaining side hears exit (see ContactTracker). Objects
// waiting for destruction stop touching at the next step.
//
// Ray casts and contacts see colliders as they stood at the last physics step, or
// when they were enabled; syncTransforms brings them up to date between steps
// (for ray casts while game time stands still).
//
// Pooled objects leave play and come back often: a slot keeps its Bullet objects
// for the next collider or body in it, the tables take room for a level up front
// and the step's buffers grow with them, so neither a step nor a collider or body
// enabled again reaches the heap.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Handle.h"
#include "engine/scene/System.h"

class btBroadphaseProxy;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btEmptyShape;
class btRigidBody;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class Component;
class SceneObject;
class World;

// The nearest collider a ray hits.
struct RaycastHit {
    Collider* collider = nullptr;   // the collider hit (valid during this call's frame)
    SceneObject* object = nullptr;  // its object
    Vec3 point;                     // where the ray enters its box
    float distance = 0.0f;          // from the ray's origin to `point`
};

class PhysicsSystem final : public System, private ContactTracker::Sink {
  public:
    // Gravity along y for bodies that use it, in units per second squared.
    static constexpr float kGravity = -9.81f;
    // A collider moved further than this within one step was teleported: its motion
    // is not swept (100 units per second over the longest frame is 10 units).
    static constexpr float kMaxSweep = 10.0f;
    // Longest ray cast; longer rays are cut to this.
    static constexpr float kMaxRayDistance = 100000.0f;
    // Surface friction of every solid collider.
    static constexpr float kFriction = 0.6f;
    // Restitution of every solid collider: solid bodies bounce back a little.
    static constexpr float kBounciness = 0.3f;

    explicit PhysicsSystem(World& world);
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;
    ~PhysicsSystem() override;

    // The world's physics system, added on first use.
    static PhysicsSystem& of(World& world);

    // The nearest collider (triggers included) hit by the ray from `origin` along
    // `direction` within `maxDistance`; a ray that starts inside a box does not hit
    // that box. Equal distances go to the collider enabled first.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance);
    // Takes every collider's pose from its transform now, for ray casts between steps.
    void syncTransforms();

    // One fixed step: dynamics, then contacts (see the note above).
    void onPhysicsStep(World& world, float dt) override;
    // How many steps ran the rigid-body simulation (it rests while no body is awake).
    uint64_t rigidStepCount() const { return rigidSteps_; }

  private:
    friend class Collider;
    friend class PhysicsBody;
    struct Pose;
    struct KeptParts;
    struct PoseWatch;
    struct ColliderEntry;
    struct BodyEntry;
    struct RayQuery;

    // ---- Called by the components ----
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void refreshCollider(Collider& collider);
    void teleportCollider(Collider& collider);
    void addBody(PhysicsBody& body);
    void removeBody(PhysicsBody& body);
    void refreshBody(PhysicsBody& body);
    Vec3 velocityOf(const PhysicsBody& body) const;
    Vec3 angularVelocityOf(const PhysicsBody& body) const;
    void setVelocityOf(PhysicsBody& body, Vec3 velocity);
    void setAngularVelocityOf(PhysicsBody& body, Vec3 velocity);
    void addForceTo(PhysicsBody& body, Vec3 force, ForceMode mode);
    void addTorqueTo(PhysicsBody& body, Vec3 torque, ForceMode mode);

    // ---- Colliders ----
    uint32_t takeColliderSlot();
    void watchTransform(uint32_t slot);
    void unwatchTransform(uint32_t slot);
    void freeColliderSlot(uint32_t slot);
    void fitColliderBuffers();
    bool readPose(uint32_t slot);
    bool takePose(uint32_t slot);
    void turnBox(uint32_t slot, const Pose& now);
    void moveSolid(ColliderEntry& entry);
    void place(uint32_t slot);
    void updateBounds(uint32_t slot);
    void queueBounds(uint32_t slot);
    void makeSolid(ColliderEntry& entry);
    void dropSolid(ColliderEntry& entry);
    bool isPending(const ColliderEntry& entry) const;

    // ---- Bodies ----
    void rebuildBody(uint32_t slot);
    void buildBodyShape(BodyEntry& entry);
    void dropRigid(BodyEntry& entry);
    btRigidBody* simulated(const PhysicsBody& body) const;  // null unless dynamic
    btRigidBody* woken(PhysicsBody& body);                  // simulated(), woken up
    bool anyBodyAwake() const;

    // ---- Step ----
    void stepRigidBodies(float dt);
    void pushPoses();
    void takeMovedPoses();
    void takeMovedPose(uint32_t slot);
    void pullPoses();
    void gatherContacts();
    bool meetsNow(const ColliderEntry& a, const ColliderEntry& b, const ContactPair& pair) const;

    // ---- Reports (ContactTracker::Sink) ----
    bool isRegistered(ColliderKey key) const override;
    void report(ContactPhase phase, ColliderKey to, ColliderKey other,
                const ContactTracker::State& state) override;
    Collider* colliderAt(ColliderKey key, Handle handle) const;
    bool tell(Component& component, ContactPhase phase, ColliderKey other, Handle otherHandle,
              const ContactTracker::State& state);
    void call(Component& component, ContactPhase phase, Collider& other);

    World& world_;
    // The tables come before the Bullet worlds so that those are torn down first,
    // while the objects they still list are alive.
    std::vector<ColliderEntry> colliders_;
    std::vector<PoseWatch> watches_;  // slot for slot with colliders_
    // The watched transforms moved since the last step (filled by the transforms).
    std::vector<Transform*> movedTransforms_;
    std::vector<uint64_t> movedSlots_;  // a bit per collider slot, set while poses are taken
    std::vector<uint32_t> freeColliders_;
    std::vector<BodyEntry> bodies_;
    std::vector<uint32_t> freeBodies_;
    std::unique_ptr<btEmptyShape> noShape_;  // the shape of every dynamic body of triggers only
    uint64_t nextSerial_ = 0;
    int dynamicBodies_ = 0;
    int addedBodies_ = 0;      // bodies in the dynamics world
    bool rigidAwake_ = false;  // a dynamic body is awake, or was added, woken or moved
    bool solidMoved_ = false;  // a fixed or kinematic solid moved since the last step
    uint64_t rigidSteps_ = 0;
    uint64_t gathers_ =
        0;  // contact gathers so far: a pair unchanged since the last keeps its result

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> dynamicsBroadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btDbvtBroadphase> contactBroadphase_;

    ContactTracker tracker_;
    std::vector<uint32_t> boundsQueue_;     // slots whose contact bounds need work
    std::vector<uint32_t> nextQueue_;       // scratch for the next step's queue
    std::vector<ContactPair> overlapping_;  // the step's gathered pairs
    std::vector<Handle> reportTargets_;     // components being told, a stack for nested reports
};

}  // namespace engine
