// PhysicsBody: makes its object's colliders one body that moves under physics.
//
// A dynamic body (the default) is moved by the physics world: gravity (-9.81 along
// y, when useGravity is on), its velocity, forces and collisions with solid
// colliders; after each step its pose is written to its transform. Setting the
// transform moves it there (a teleport; its velocity stays). A kinematic body is
// moved by its transform (tweens, the spline, game code) and pushes dynamic bodies
// aside; velocity and forces do not act on it.
//
// The body uses the colliders on its own object, with its centre of mass at the
// object's origin; its inertia is that of the box around those colliders. Frozen
// axes are world axes. Angular velocity is in radians per second about world axes,
// turning the way Quat::angleAxis does for a positive angle.
#pragma once

#include <cstdint>

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsSlot.h"
#include "engine/scene/Component.h"

namespace engine {

// How addForce and addTorque apply their amount.
enum class ForceMode : uint8_t {
    Force,    // a force (or torque) acting over the next physics step
    Impulse,  // a change of momentum at once
};

// One flag per world axis.
struct AxisLock {
    bool x = false;
    bool y = false;
    bool z = false;
    bool operator==(const AxisLock&) const = default;
};

class PhysicsBody final : public Component {
    ENGINE_COMPONENT(PhysicsBody)

  public:
    PhysicsBody() = default;

    // The fields scene files may set.
    static void describe(FieldTable<PhysicsBody>& f) {
        f.field("mass", &PhysicsBody::mass_);
        f.field("useGravity", &PhysicsBody::useGravity_);
        f.field("isKinematic", &PhysicsBody::kinematic_);
        f.field("freezePositionX", &PhysicsBody::freezePositionX_);
        f.field("freezePositionY", &PhysicsBody::freezePositionY_);
        f.field("freezePositionZ", &PhysicsBody::freezePositionZ_);
        f.field("freezeRotationX", &PhysicsBody::freezeRotationX_);
        f.field("freezeRotationY", &PhysicsBody::freezeRotationY_);
        f.field("freezeRotationZ", &PhysicsBody::freezeRotationZ_);
    }

    // Linear velocity in units per second.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);  // sets the linear velocity
    // Angular velocity in radians per second about world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);  // sets the angular velocity
    // Mass in kilograms (1 by default).
    float mass() const { return mass_; }
    // Sets the mass; a mass that is not above 0 is logged and refused.
    void setMass(float mass);
    // True when gravity pulls the body.
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);  // turns gravity on or off for this body
    // True for a kinematic body (moved by its transform).
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);  // switches between kinematic and dynamic
    // World axes along which the body does not move.
    AxisLock frozenPosition() const {
        return {freezePositionX_, freezePositionY_, freezePositionZ_};
    }
    void setFrozenPosition(AxisLock axes);  // freezes movement along world axes
    // World axes about which the body does not turn.
    AxisLock frozenRotation() const {
        return {freezeRotationX_, freezeRotationY_, freezeRotationZ_};
    }
    void setFrozenRotation(AxisLock axes);  // freezes turning about world axes

    // Pushes a dynamic body at its centre of mass; ignored when kinematic or disabled.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Turns a dynamic body; ignored when kinematic or disabled.
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsSystem;
    friend class Collider;
    void changed();

    Vec3 velocity_;         // kept while the body is not simulated
    Vec3 angularVelocity_;  // kept while the body is not simulated
    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool freezePositionX_ = false;
    bool freezePositionY_ = false;
    bool freezePositionZ_ = false;
    bool freezeRotationX_ = false;
    bool freezeRotationY_ = false;
    bool freezeRotationZ_ = false;
    PhysicsSlot slot_;
};

}  // namespace engine
