/*
 * Simulates each joint as a damped spring in world space and writes the result back to its bone.
 * Each frame, advance first matches the joints to the current chains, then runs step on short
 * slices of time. Joints are walked parents first, so a child reads the position its parent has
 * just been given. restLocal is the only record of a bone's pose while it swings, so poses are put
 * back before joints are dropped or collected afresh.
 */
#include "engine/render/SpringBone.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr float kLongestStep = 1.0f / 60.0f;  // game seconds per sub-step, at most
// Bones a noted list has room for from its first note, so a chain changed mid-game
// (a belt cut at one of its bones) is noted without growing it.
constexpr std::size_t kNotedRoom = 4;

// Notes the chains or exclusions as they are now, into `noted`.
void note(std::vector<Ref<SceneObject>>& noted, const std::vector<Ref<SceneObject>>& now) {
    noted.reserve(std::max(kNotedRoom, now.size()));
    noted.assign(now.begin(), now.end());
}

// One zero axis is enough: a world position can then no longer be turned back into a local one
// under that transform.
bool isFlattened(const Transform& t) {
    Vec3 s = t.lossyScale();
    return s.x == 0.0f || s.y == 0.0f || s.z == 0.0f;
}
}  // namespace

SpringBone::SpringBone(const SpringBone& other)
    : Component(other),
      stiffness(other.stiffness),
      damping(other.damping),
      gravity(other.gravity),
      chainRoots(other.chainRoots),
      excluded(other.excluded),
      joints_(other.joints_),
      fresh_(other.fresh_),
      collectedRoots_(other.collectedRoots_),
      collectedExcluded_(other.collectedExcluded_) {
    reserveRoom(other);
}

void SpringBone::reserveRoom(const SpringBone& original) {
    if (original.handle().isSet()) {  // on an object: its chains can be walked
        // Borrows this component's own fresh_ to count the original's joints. Clearing it
        // afterwards keeps its capacity, so both lists end up with room.
        original.collectJoints(fresh_);
        joints_.reserve(fresh_.size());
        fresh_.clear();
    }
    collectedRoots_.reserve(std::max(kNotedRoom, chainRoots.size()));
    collectedExcluded_.reserve(std::max(kNotedRoom, excluded.size()));
}

void SpringBone::reset() {
    // Must come before collecting, or the swung positions would be recorded as the new pose.
    restorePoses();
    collectJoints(joints_);
    note(collectedRoots_, chainRoots);
    note(collectedExcluded_, excluded);
}

void SpringBone::collectJoints(std::vector<Joint>& out) const {
    out.clear();
    if (chainRoots.empty()) {
        collect(transform(), out);
        return;
    }
    // Roots anchor their chains and are not joints themselves. If every listed root is gone the
    // result is empty; it does not fall back to this object.
    for (const Ref<SceneObject>& root : chainRoots) {
        if (root && !isExcluded(root->transform())) {
            collect(root->transform(), out);
        }
    }
}

void SpringBone::collect(Transform& node, std::vector<Joint>& out) const {
    for (Transform* child : node.children()) {
        if (isExcluded(*child)) {
            continue;
        }
        // Added before its children are visited, which gives the parents-first order step depends
        // on.
        out.push_back(
            {Ref<SceneObject>(child->object()), child->localPosition(), child->position(), Vec3{}});
        collect(*child, out);
    }
}

bool SpringBone::isExcluded(const Transform& node) const {
    return std::any_of(excluded.begin(), excluded.end(),
                       [&](const Ref<SceneObject>& bone) { return bone.get() == &node.object(); });
}

void SpringBone::followChanges() {
    if (collectedRoots_ == chainRoots && collectedExcluded_ == excluded) {
        return;
    }
    collectJoints(fresh_);
    for (Joint& joint : joints_) {
        auto kept = std::find_if(fresh_.begin(), fresh_.end(),
                                 [&](const Joint& j) { return j.bone == joint.bone; });
        // The fresh entry was read from a bone in mid-swing, so the old joint replaces it whole,
        // pose included.
        if (kept != fresh_.end()) {
            *kept = joint;
        } else if (SceneObject* bone = joint.bone.get()) {
            bone->transform().setLocalPosition(joint.restLocal);
        }
    }
    joints_.swap(fresh_);
    fresh_.clear();  // a copy of this component copies no stale joints
    note(collectedRoots_, chainRoots);
    note(collectedExcluded_, excluded);
}

void SpringBone::restorePoses() {
    for (const Joint& joint : joints_) {
        if (SceneObject* bone = joint.bone.get()) {
            bone->transform().setLocalPosition(joint.restLocal);
        }
    }
}

void SpringBone::advance(float dt) {
    followChanges();
    // A dt of 0.04 runs as two slices of 1/60 and one of about 0.0067. A dt of zero runs none,
    // though changed chains have been followed by then.
    while (dt > 0.0f) {
        float slice = std::min(dt, kLongestStep);
        step(slice);
        dt -= slice;
    }
}

void SpringBone::step(float dt) {
    // Exponential decay loses the same share of speed however the time is sliced. Damping 12 over
    // 1/60 s keeps exp(-0.2), about 0.82; negative damping counts as 0.
    float keep = std::exp(-std::max(damping, 0.0f) * dt);
    for (Joint& joint : joints_) {
        SceneObject* bone = joint.bone.get();
        Transform* parent = bone != nullptr ? bone->transform().parent() : nullptr;
        if (parent == nullptr) {
            continue;
        }
        Vec3 anchor = parent->position();
        if (isFlattened(*parent)) {
            joint.position = anchor;
            joint.velocity = Vec3{};
            continue;
        }
        Vec3 rest = parent->transformPoint(joint.restLocal);
        // Measured from the pose on every step, so the bone length follows the parent's scale.
        float length = distance(rest, anchor);
        // Velocity is updated before position. At stiffness 120, a joint at rest 0.1 from its
        // place gains 0.2 in 1/60 s, keeps about 0.164 after damping and moves about 0.0027.
        joint.velocity += ((rest - joint.position) * stiffness + gravity) * dt;
        joint.velocity *= keep;
        joint.position += joint.velocity * dt;
        Vec3 out = (joint.position - anchor).normalized();
        if (out.sqrLength() > 0.0f) {
            joint.position = anchor + out * length;
            // Drops the speed along the bone, which would otherwise build up against the fixed
            // length; only swinging motion remains.
            joint.velocity -= out * dot(joint.velocity, out);
        }
        bone->transform().setPosition(joint.position);
    }
}

void SpringBone::onDisable() {
    // The poses live in the joints, so they are given back before the list is emptied.
    restorePoses();
    joints_.clear();
}

void SpringBone::onAfterFrame() {
    advance(world().time().deltaTime());
}

}  // namespace engine
