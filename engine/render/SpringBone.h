// SpringBone: makes chains of child objects (straps, hair, antennae, a dangling
// charm) lag behind their moving parent and spring back to their pose.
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

    // Collects the joints again and puts them back to their pose at rest (after a
    // teleport, or after the chains or exclusions changed).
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
    void onAfterFrame() override;

  private:
    // One simulated bone; joints are kept parents first.
    struct Joint {
        Ref<SceneObject> bone;
        Vec3 restLocal;  // local position of its pose
        Vec3 position;   // simulated world position
        Vec3 velocity;   // simulated world velocity
    };

    void collect(Transform& node);
    bool isExcluded(const Transform& node) const;
    void step(float dt);

    std::vector<Joint> joints_;
};

}  // namespace engine
