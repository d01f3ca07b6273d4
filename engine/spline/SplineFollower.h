// SplineFollower: moves its object along a SplinePath at a steady speed.
//
// Design note. The follower keeps its distance along the path and advances it in
// its own per-frame step by the frame's game time, so it pauses with the time
// scale. It writes its object's world position (and, when facing along the path,
// its rotation, +z along the direction of travel) only when it moves: with speed 0
// or at the end of the path it leaves the object alone. It stops at the end it is
// heading for (the last point at a positive speed, the first at a negative one).
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/spline/SplinePath.h"

namespace engine {

class SplineFollower : public Component {
    ENGINE_COMPONENT(SplineFollower)

  public:
    Ref<SplinePath> path;       // the path to follow
    float followSpeed = 0.0f;   // units per second along the path; 0 waits in place
    bool faceAlongPath = true;  // turns the object to face its direction of travel

    // Where the follower is, as a fraction of the path from 0 (start) to 1 (end).
    float position() const;
    // Moves the follower to a fraction of the path (clamped to 0..1) at once.
    void setPosition(float fraction);
    // Distance travelled from the path's start.
    float distance() const { return distance_; }
    // True once it has reached the end it is heading for.
    bool atEnd() const;

    // Fields of scene files.
    static void describe(FieldTable<SplineFollower>& f) {
        f.field("path", &SplineFollower::path);
        f.field("followSpeed", &SplineFollower::followSpeed);
        f.field("faceAlongPath", &SplineFollower::faceAlongPath);
    }

  protected:
    void onFrame() override;

  private:
    void place(const SplinePath& p);
    SplinePath* pathOrReport(const char* action);

    float distance_ = 0.0f;
    std::size_t hint_ = 0;  // the path sample it was last at (see SplinePath::localSampleAt)
    bool reportedNoPath_ = false;
};

}  // namespace engine
