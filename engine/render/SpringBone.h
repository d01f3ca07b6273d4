// SpringBone: makes chains of child objects (straps, hair, antennae, a dangling
// charm, an ammo belt) lag behind their moving parent and spring back to their pose.
//
// Design note. Every descendant of the chain roots (the component's own object
// when no roots are listed) is a joint, except the excluded bones and everything
// under them: those keep their local pose and ride along rigidly. Each joint is a
// point mass held at its bone length from its parent: it keeps its own world
// position and velocity between frames, is pulled towards the place its pose puts
// it (`stiffness`), loses speed (`damping`) and falls (`gravity`). Joints only
// move; their rotations stay as posed. The step runs after the frame's updates,
// routines and tweens, on game time, in sub-steps of at most 1/60 s so stiff
// springs stay stable on long frames.
//
// The pose of a joint is its local position when it was collected, and it is
// given back whenever the joint leaves the simulation (reset, exclusion, the
// component disabled), so the pose never drifts with the motion. A change of
// `chainRoots` or `excluded` is seen on the next step without a reset: joints
// that stay keep their motion, so excluding a bone mid-swing does not jolt the
// rest of the chain. A joint whose parent is scaled to 0 (a strap cut there) sits
// on the parent's origin and its local pose is left alone, so the chain comes
// back whole when the scale does.
#pragma once

#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class SpringBone : public Component {
    ENGINE_COMPONENT(SpringBone)

  public:
    float stiffness = 120.0f;                  // pull back to the pose, per second² per unit away
    float damping = 12.0f;                     // how fast speed dies away, per second
    Vec3 gravity;                              // units per second², added to every joint
    std::vector<Ref<SceneObject>> chainRoots;  // tops of the chains (empty: this object)
    std::vector<Ref<SceneObject>> excluded;    // bones that keep their pose, with their subtrees

    SpringBone() = default;
    // A copy (instantiate) has room for the joints its original's chains give, so
    // collecting them, whenever it is enabled, grows nothing.
    SpringBone(const SpringBone& other);

    // Puts every joint back to its pose and collects the joints again, at rest
    // (after a teleport, or to drop the motion along with a change of the chains).
    void reset();
    // Advances the chains by `dt` game seconds (each frame does).
    void advance(float dt);

    // Fields in files: stiffness, damping, gravity, chainRoots, excluded.
    static void describe(FieldTable<SpringBone>& f) {
        f.field("stiffness", &SpringBone::stiffness);
        f.field("damping", &SpringBone::damping);
        f.field("gravity", &SpringBone::gravity);
        f.field("chainRoots", &SpringBone::chainRoots);
        f.field("excluded", &SpringBone::excluded);
    }

  protected:
    void onEnable() override { reset(); }
    // Starts at rest where the creator placed the chain during the creating frame.
    void onFirstFrame() override { reset(); }
    void onDisable() override;
    void onAfterFrame() override;

  private:
    // One simulated bone; joints are kept parents first.
    struct Joint {
        Ref<SceneObject> bone;
        Vec3 restLocal;  // local position of its pose
        Vec3 position;   // simulated world position
        Vec3 velocity;   // simulated world velocity
    };

    // The joints the current chains and exclusions give, each at its pose and at
    // rest, into `out` (emptied first: its room is kept across collections).
    void collectJoints(std::vector<Joint>& out) const;
    void collect(Transform& node, std::vector<Joint>& out) const;
    bool isExcluded(const Transform& node) const;
    // Collects again when the chains or exclusions changed, keeping the motion of
    // joints that stay and giving back the pose of those that leave.
    void followChanges();
    // Room for the joints `original` collects now, in both lists, and for noting
    // the chains and exclusions.
    void reserveRoom(const SpringBone& original);
    // Gives every joint its pose back.
    void restorePoses();
    void step(float dt);

    std::vector<Joint> joints_;
    std::vector<Joint> fresh_;  // scratch: the joints a change of the chains gives
    std::vector<Ref<SceneObject>> collectedRoots_;     // chainRoots when last collected
    std::vector<Ref<SceneObject>> collectedExcluded_;  // excluded when last collected
};

}  // namespace engine
