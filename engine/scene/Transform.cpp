/*
 * Setters write local values and mark the subtree dirty; readers call refresh, which rebuilds the
 * cached world values from the parent chain on demand. The world setters convert through the
 * parent and end in the local setters, so both share one marking step. A change of parent goes
 * through the world, while sibling order is edited in place on the parent's or the world's list.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <string_view>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// A zero axis gives zero instead of infinity: (2, 0, 4) becomes (0.5, 0, 0.25).
Vec3 safeInverse(Vec3 s) {
    auto inv = [](float v) { return v == 0.0f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

void Transform::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    markDirty();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

void Transform::markSubtreeDirty() {
    dirty_ = true;
    ++moves_;
    if (movedList_ != nullptr && movedAt_ == 0) {
        listMove();
    }
    // Goes through markDirty, so a child that is already dirty ends the descent there.
    for (Transform* c : children_) {
        c->markDirty();
    }
}

void Transform::listMove() {
    movedList_->push_back(this);
    movedAt_ = static_cast<uint32_t>(movedList_->size());
}

void Transform::watch(std::vector<Transform*>* movedList, uint32_t mark) {
    if (movedList_ != nullptr && movedList_ != movedList && movedAt_ != 0) {
        // Off the old list: its last entry takes this one's place.
        Transform* last = movedList_->back();
        (*movedList_)[movedAt_ - 1] = last;
        // With A, B, C listed, removing A puts C in the first place with movedAt_ 1. This node may
        // itself be the last entry, so its own movedAt_ is cleared only afterwards.
        last->movedAt_ = movedAt_;
        movedList_->pop_back();
        movedAt_ = 0;
    }
    movedList_ = movedList;
    watchMark_ = movedList != nullptr ? mark : 0;
    // A dirty transform would not list its next move.
    refresh();
}

void Transform::refresh() const {
    if (!dirty_) {
        return;
    }
    if (parent_ == nullptr) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        // The parent must be current first; the recursion ends at the first clean ancestor. A
        // parent at x = 10 with scale 2 and no rotation puts local x = 1 at world 12.
        parent_->refresh();
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_.rotate(
                                                       parent_->worldScale_.scaled(localPosition_));
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_.scaled(localScale_);
    }
    dirty_ = false;
}

Vec3 Transform::position() const {
    refresh();
    return parent_ == nullptr ? localPosition_ : worldPosition_;
}

Vec3 Transform::lossyScale() const {
    refresh();
    return worldScale_;
}

Quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

void Transform::setRotation(Quat q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ == nullptr ? q : parent_->rotation().inverse() * q);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    refresh();
    return worldPosition_ + worldRotation_.rotate(worldScale_.scaled(local));
}

// Undoes transformPoint in reverse order: offset, rotation, then scale. An axis with zero world
// scale comes back as 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    refresh();
    return safeInverse(worldScale_).scaled(worldRotation_.inverse().rotate(world - worldPosition_));
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) {
        return;
    }
    // A cycle would make walks up the parent chain endless; isChildOf also counts the node itself.
    if (parent != nullptr && parent->isChildOf(*this)) {
        object_->world().log().error("setParent refused: the new parent is inside this object",
                                     object_->name());
        return;
    }
    // Read before reparenting, since afterwards these would derive from the new parent.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    object_->world().reparent(*object_, parent);
    if (keepWorldPose) {
        Vec3 parentScale = parent_ == nullptr ? Vec3::one() : parent_->lossyScale();
        // World scale 6 under a parent of scale 2 stores local scale 3.
        localScale_ = safeInverse(parentScale).scaled(scale);
        setPosition(pos);
        setRotation(rot);
    }
    // Cleared so that markDirty cannot return early when the pose setters have already left the
    // node dirty.
    dirty_ = false;
    markDirty();
}

int Transform::siblingIndex() const {
    const std::vector<Transform*>& list =
        parent_ ? parent_->children_ : object_->world().rootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::setSiblingIndex(int index) {
    std::vector<Transform*>& list =
        parent_ ? parent_->children_ : object_->world().rootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) {
        return;
    }
    list.erase(it);
    // The index counts places after removal: in A, B, C, moving A to 1 gives B, A, C, and 9 clamps
    // to the end.
    std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

// Each pass descends one level to the first child with a matching name; an empty path returns this
// node.
Transform* Transform::find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node != nullptr) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : node->children_) {
            if (c->object().name() == part) {
                next = c;
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

}  // namespace engine
