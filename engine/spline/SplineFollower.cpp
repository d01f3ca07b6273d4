/*
 * Keeps a distance along a path and turns it into a placement of the object. onFrame() and
 * setPosition() both update distance_ and then call place(), which samples the path there and
 * passes hint_ so the next lookup starts nearby.
 */
#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <string>

#include "engine/math/Quat.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

float SplineFollower::position() const {
    const SplinePath* p = path.get();
    float len = p ? p->length() : 0.0f;
    // A missing path or one of zero length reads as 0, avoiding a division by zero.
    return len > 0.0f ? distance_ / len : 0.0f;
}

void SplineFollower::setPosition(float fraction) {
    if (SplinePath* p = pathOrReport("setPosition")) {
        distance_ = std::clamp(fraction, 0.0f, 1.0f) * p->length();
        place(*p);
    }
}

bool SplineFollower::atEnd() const {
    const SplinePath* p = path.get();
    if (p == nullptr) {
        return false;
    }
    // Speed 0 counts as heading for the far end.
    return followSpeed >= 0.0f ? distance_ >= p->length() : distance_ <= 0.0f;
}

void SplineFollower::onFrame() {
    if (followSpeed == 0.0f) {
        return;
    }
    SplinePath* p = pathOrReport("onFrame");
    if (p == nullptr) {
        return;
    }
    // At distance 9.5 on a path of length 10, speed 2 over 0.5 s gives 10.5, clamped to 10. The
    // next frame computes 10 again and returns early.
    float next =
        std::clamp(distance_ + followSpeed * world().time().deltaTime(), 0.0f, p->length());
    if (next == distance_) {
        return;
    }
    distance_ = next;
    place(*p);
}

void SplineFollower::place(const SplinePath& p) {
    SplineSample s = p.sampleAt(distance_, &hint_);
    transform().setPosition(s.point);
    if (faceAlongPath && p.length() > 0.0f) {
        // Running backwards turns the facing half a turn about its own up.
        constexpr Quat kHalfTurn{0.0f, 1.0f, 0.0f, 0.0f};
        transform().setRotation(followSpeed < 0.0f ? s.facing * kHalfTurn : s.facing);
    }
}

SplinePath* SplineFollower::pathOrReport(const char* action) {
    SplinePath* p = path.get();
    // The flag is never lowered, so a follower logs this once, not every frame.
    if (p == nullptr && !reportedNoPath_) {
        reportedNoPath_ = true;
        world().log().error(std::string("SplineFollower.") + action +
                                ": no path to follow; set its path field to a SplinePath",
                            object().name());
    }
    return p;
}

}  // namespace engine
