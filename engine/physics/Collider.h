// Collider: the box a scene object touches and is touched with. BoxCollider is the
// concrete component; contact hooks and ray hits speak of Collider.
//
// A collider is part of the physics world while it is enabled on an active object:
// it registers in onEnable and leaves in onDisable (which also runs for deactivation
// and before destruction). Leaving ends its contacts at once: the other side of each
// hears onContactExit with this collider as `other`.
//
// The box is `center` and `size` in the object's local frame, scaled by the object's
// world (lossy) scale and turned with its world rotation. A collider on an object
// with a PhysicsBody belongs to that body; one without a body follows its transform
// (tweens and the spline move it). A trigger reports contacts and never collides;
// a solid collider collides with the solid colliders of dynamic bodies.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsSlot.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsBody;

class Collider : public Component {
  public:
    // The fields scene files may set (shared by every collider type).
    template <class T>
    static void describe(FieldTable<T>& f) {
        f.field("center", &Collider::center_);
        f.field("size", &Collider::size_);
        f.field("isTrigger", &Collider::trigger_);
    }

    // The box's centre in the object's local frame.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);  // moves the box within its object
    // The box's size in the object's local frame (before the object's scale).
    Vec3 size() const { return size_; }
    // Resizes the box; negative sizes are logged and taken as their magnitude.
    void setSize(Vec3 size);
    // True for a trigger: it reports contacts and never collides.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);  // makes the collider a trigger or a solid
    // The enabled body on this object, or null.
    PhysicsBody* attachedBody() const;
    // Makes the move since the last physics step a jump: the box stands where its
    // transform is now and nothing is swept along the way (a pooled object put back
    // in play elsewhere). Contacts it had stay until the next step.
    void teleport();

  protected:
    Collider() = default;
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsSystem;
    void changed();

    Vec3 center_;
    Vec3 size_ = Vec3::one();
    bool trigger_ = false;
    PhysicsSlot slot_;
};

}  // namespace engine
