// Transform: the position, rotation and scale node of a scene object, and its place
// in the hierarchy.
//
// Local values are stored; world values are derived from the parent chain and
// cached. Changing a node marks it and its whole subtree dirty (a dirty node's
// descendants are always dirty too, so marking stops early). World scale is the
// component-wise product of the chain ("lossy": exact unless a rotated parent has
// non-uniform scale).
//
// A reader that needs only the transforms that moved (the physics step, one per
// world) watches them: a watched transform puts itself on the reader's list of
// moved transforms when it or an ancestor moves, once until the reader takes it
// off, so the reader walks that short list instead of every transform it watches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : object_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // The scene object this transform belongs to.
    SceneObject& object() const { return *object_; }

    // ---- Local pose (relative to the parent) ----
    Vec3 localPosition() const { return localPosition_; }  // local position
    void setLocalPosition(Vec3 p) {                        // sets local position
        localPosition_ = p;
        markDirty();
    }
    Quat localRotation() const { return localRotation_; }             // local rotation
    void setLocalRotation(Quat q);                                    // sets local rotation
    Vec3 localEulerAngles() const { return localRotation_.euler(); }  // degrees, [0, 360)
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::fromEuler(degrees)); }
    Vec3 localScale() const { return localScale_; }  // local scale
    void setLocalScale(Vec3 s);                      // sets local scale

    // ---- World pose ----
    Vec3 position() const;      // world position
    void setPosition(Vec3 p) {  // moves to a world position
        setLocalPosition(parent_ == nullptr ? p : parent_->inverseTransformPoint(p));
    }
    Quat rotation() const;                                   // world rotation
    void setRotation(Quat q);                                // sets the world rotation
    Vec3 eulerAngles() const { return rotation().euler(); }  // world Euler angles in degrees
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
    Vec3 lossyScale() const;  // world scale (see the note above)

    // ---- Directions and conversions ----
    Vec3 forward() const { return rotation().rotate(Vec3::forward()); }  // world +z of this node
    Vec3 right() const { return rotation().rotate(Vec3::right()); }      // world +x of this node
    Vec3 up() const { return rotation().rotate(Vec3::up()); }            // world +y of this node
    Vec3 transformPoint(Vec3 local) const;                               // local point to world
    Vec3 inverseTransformPoint(Vec3 world) const;                        // world point to local
    Vec3 transformDirection(Vec3 local) const { return rotation().rotate(local); }

    // ---- Hierarchy ----
    Transform* parent() const { return parent_; }  // parent node, null at the scene root
    // Re-parents under `parent` (null: the scene root). With `keepWorldPose` the world
    // pose stays as it was; otherwise the local values stay and the world pose moves.
    void setParent(Transform* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }  // number of direct children
    Transform& child(std::size_t index) const { return *children_[index]; }  // child by index
    const std::vector<Transform*>& children() const { return children_; }    // direct children
    // Makes room for `count` more children, so that objects parented here in play
    // do not grow the list.
    void reserveChildren(std::size_t count) { children_.reserve(children_.size() + count); }
    int siblingIndex() const;         // place among the parent's children (or the roots)
    void setSiblingIndex(int index);  // moves to `index` (clamped) among its siblings
    bool isChildOf(const Transform& ancestor) const;  // true for itself and descendants
    Transform* find(std::string_view path) const;     // child by "name/name" path, or null

    // Changes whenever the world pose may have changed since it was last read (it
    // counts the times the node was marked dirty), so a reader that keeps the count
    // it saw with its last read can skip a node that has not moved since.
    uint32_t moves() const { return moves_; }

    // ---- Watched moves (see the note above) ----
    // Watches this transform for the reader that owns `movedList`, with the reader's
    // own `mark` (never 0); null stops watching and takes it off the list. The list
    // must have room for every transform watched with it, so that listing a move
    // never grows it.
    void watch(std::vector<Transform*>* movedList, uint32_t mark);
    uint32_t watchMark() const { return watchMark_; }  // the reader's mark, 0 unless watched
    // Called by the reader for each transform on its list as it clears the list: the
    // transform can be listed again, and its world pose is brought up to date (a
    // transform left dirty would not list its next move).
    void takeOffMovedList() {
        movedAt_ = 0;
        refresh();
    }

  private:
    friend class World;
    void markDirty() {
        if (!dirty_) {
            markSubtreeDirty();
        }
    }
    void markSubtreeDirty();
    void listMove();
    void refresh() const;

    // Hot fields first: a position write touches parent_, dirty_ and localPosition_.
    SceneObject* object_;
    Transform* parent_ = nullptr;
    mutable bool dirty_ = false;
    uint32_t moves_ = 0;
    uint32_t watchMark_ = 0;
    uint32_t movedAt_ = 0;                          // place on *movedList_ plus one; 0: off it
    std::vector<Transform*>* movedList_ = nullptr;  // set while watched
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    std::vector<Transform*> children_;

    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_ = Vec3::one();
};

}  // namespace engine
