// SplinePath: a smooth path through control points, measured by arc length.
//
// Design note. The curve is a centripetal Catmull-Rom spline: it passes through
// every control point and, unlike the uniform kind, never loops or overshoots
// between unevenly spaced points. The ends are continued by mirroring the next
// point, so two points give a straight line. Each segment is kept as a cubic;
// a table of arc lengths sampled along the curve turns a distance into a curve
// parameter, so followers move at an even speed whatever the point spacing. The
// facing rotation is kept per sample too and blended between samples, which costs
// a follower far less than building a look rotation every frame. A caller moving
// steadily along the path passes a hint (the sample it was last at) so finding the
// next sample is a step, not a search.
// Points and lengths are in the path object's local space; the path's object is
// expected to have unit scale (a scaled path stretches distances by its scale).
// Points read from a scene file are measured when the path is created.
#pragma once

#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

// A point of the path and the rotation facing along it there.
struct SplineSample {
    Vec3 point;
    Quat facing;  // turns +z along the path, keeping up as near to +y as it can

    // The path's unit direction at the point.
    Vec3 direction() const { return facing.rotate(Vec3::forward()); }
};

class SplinePath : public Component {
    ENGINE_COMPONENT(SplinePath)

  public:
    SplinePath() = default;
    // A path through `points` (local space).
    explicit SplinePath(std::vector<Vec3> points) { setPoints(std::move(points)); }

    // The control points, in the object's local space.
    const std::vector<Vec3>& points() const { return points_; }
    // Replaces the control points and measures the new curve.
    void setPoints(std::vector<Vec3> points);
    // Length of the curve from the first point to the last.
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

    // The sample `distance` along the curve (clamped to it), local space. `hint`, when
    // given, is the sample index found last time; it is updated for the next call.
    SplineSample localSampleAt(float distance, std::size_t* hint = nullptr) const;
    // The same in world space.
    SplineSample sampleAt(float distance, std::size_t* hint = nullptr) const;

    // Fields of scene files.
    static void describe(FieldTable<SplinePath>& f) { f.field("points", &SplinePath::points_); }

  protected:
    void onCreate() override { measure(); }

  private:
    // One segment as p(s) = ((a s + b) s + c) s + d, s in [0, 1].
    struct Cubic {
        Vec3 a, b, c, d;
        Vec3 at(float s) const { return ((a * s + b) * s + c) * s + d; }
        Vec3 slope(float s) const { return (a * (3.0f * s) + b * 2.0f) * s + c; }
    };
    // Arc-length samples per segment: enough that speed ripples stay well under 1%.
    static constexpr int kSamplesPerSegment = 32;

    // Builds the segments and the arc-length and facing tables from the points.
    void measure();
    // Index i of the arc-length sample with lengths_[i] <= d < lengths_[i + 1].
    std::size_t sampleBefore(float d, std::size_t* hint) const;

    std::vector<Vec3> points_;
    std::vector<Cubic> segments_;
    std::vector<float> lengths_;  // arc length at sample i (segment i / k, s = (i % k) / k)
    std::vector<Quat> facings_;   // facing rotation at sample i
};

}  // namespace engine
