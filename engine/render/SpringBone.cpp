#include "engine/render/SpringBone.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr float kLongestStep = 1.0f / 60.0f;  // game seconds per sub-step, at most
}  // namespace

void SpringBone::reset() {
    joints_.clear();
    if (chainRoots.empty()) {
        collect(transform());
        return;
    }
    for (const Ref<SceneObject>& root : chainRoots) {
        if (root) {
            collect(root->transform());
        }
    }
}

void SpringBone::collect(Transform& node) {
    for (Transform* child : node.children()) {
        if (isExcluded(*child)) {
            continue;
        }
        joints_.push_back(
            {Ref<SceneObject>(child->object()), child->localPosition(), child->position(), Vec3{}});
        collect(*child);
    }
}

bool SpringBone::isExcluded(const Transform& node) const {
    return std::any_of(excluded.begin(), excluded.end(),
                       [&](const Ref<SceneObject>& bone) { return bone.get() == &node.object(); });
}

void SpringBone::advance(float dt) {
    while (dt > 0.0f) {
        float slice = std::min(dt, kLongestStep);
        step(slice);
        dt -= slice;
    }
}

void SpringBone::step(float dt) {
    float keep = std::exp(-std::max(damping, 0.0f) * dt);
    for (Joint& joint : joints_) {
        SceneObject* bone = joint.bone.get();
        Transform* parent = bone != nullptr ? bone->transform().parent() : nullptr;
        if (parent == nullptr) {
            continue;
        }
        Vec3 anchor = parent->position();
        Vec3 rest = parent->transformPoint(joint.restLocal);
        float length = distance(rest, anchor);
        joint.velocity += ((rest - joint.position) * stiffness + gravity) * dt;
        joint.velocity *= keep;
        joint.position += joint.velocity * dt;
        Vec3 out = (joint.position - anchor).normalized();
        if (out.sqrLength() > 0.0f) {
            joint.position = anchor + out * length;
            joint.velocity -= out * dot(joint.velocity, out);
        }
        bone->transform().setPosition(joint.position);
    }
}

void SpringBone::onAfterFrame() {
    advance(world().time().deltaTime());
}

}  // namespace engine
