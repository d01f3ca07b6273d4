/*
 * Turns control points into cubic segments plus tables of arc length and facing, then answers
 * "where is distance d" from those tables. measure() rebuilds everything from points_ and must run
 * after the points change, before sampling. A lookup finds the span around d, interpolates the
 * curve parameter within it and blends the two facings at its ends.
 */
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Centripetal knot spacing between two points; kept above zero for repeated points.
float knot(Vec3 a, Vec3 b) {
    // The floor keeps the tangent formulas from dividing by zero.
    return std::max(std::sqrt(distance(a, b)), 1e-4f);
}

}  // namespace

void SplinePath::setPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    measure();
}

void SplinePath::measure() {
    // Cleared before the size check, so fewer than two points leave empty tables and a length of
    // 0.
    segments_.clear();
    lengths_.clear();
    facings_.clear();
    std::size_t n = points_.size();
    if (n < 2) {
        return;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        Vec3 p1 = points_[i];
        Vec3 p2 = points_[i + 1];
        Vec3 p0 = i > 0 ? points_[i - 1] : p1 * 2.0f - p2;
        Vec3 p3 = i + 2 < n ? points_[i + 2] : p2 * 2.0f - p1;
        float t01 = knot(p0, p1);
        float t12 = knot(p1, p2);
        float t23 = knot(p2, p3);
        // Tangents of the centripetal curve at p1 and p2, scaled to this segment.
        Vec3 m1 = ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12) * t12;
        Vec3 m2 = ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23) * t12;
        // Coefficients chosen so the cubic starts at p1 with slope m1 and ends at p2 with slope
        // m2.
        segments_.push_back(
            {p1 * 2.0f - p2 * 2.0f + m1 + m2, p2 * 3.0f - p1 * 3.0f - m1 * 2.0f - m2, m1, p1});
    }
    // Sample 0 is the path's start; each segment then adds 32, so two segments make 65 entries.
    lengths_.push_back(0.0f);
    facings_.push_back(Quat::lookRotation(segments_.front().slope(0.0f)));
    Vec3 last = points_.front();
    for (const Cubic& seg : segments_) {
        for (int j = 1; j <= kSamplesPerSegment; ++j) {
            float s = static_cast<float>(j) / kSamplesPerSegment;
            Vec3 p = seg.at(s);
            lengths_.push_back(lengths_.back() + distance(last, p));
            facings_.push_back(Quat::lookRotation(seg.slope(s)));
            last = p;
        }
    }
}

std::size_t SplinePath::sampleBefore(float d, std::size_t* hint) const {
    std::size_t last = lengths_.size() - 2;  // the final span ends at the path's end
    auto fits = [&](std::size_t i) {
        return i <= last && lengths_[i] <= d && (d < lengths_[i + 1] || i == last);
    };
    // Tries the same span, then the next one. Moving back a span or jumping falls through to the
    // search, as does a hint left over from a longer path.
    if (hint != nullptr) {
        if (fits(*hint)) {
            return *hint;
        }
        if (fits(*hint + 1)) {
            return ++*hint;
        }
    }
    // Leaving out the first and last entries keeps i between 0 and `last`, so i + 1 is a valid
    // index even when d is the full length.
    auto next = std::upper_bound(lengths_.begin() + 1, lengths_.end() - 1, d);
    auto i = static_cast<std::size_t>(next - lengths_.begin()) - 1;
    if (hint != nullptr) {
        *hint = i;
    }
    return i;
}

SplineSample SplinePath::localSampleAt(float distanceAlong, std::size_t* hint) const {
    if (segments_.empty()) {
        return {points_.empty() ? Vec3::zero() : points_.front(), Quat::identity()};
    }
    float d = std::clamp(distanceAlong, 0.0f, length());
    std::size_t i = sampleBefore(d, hint);
    float span = lengths_[i + 1] - lengths_[i];
    // Repeated points can give a span of zero length.
    float frac = span > 0.0f ? (d - lengths_[i]) / span : 0.0f;
    const Cubic& c = segments_[i / kSamplesPerSegment];
    // For i = 40 and frac = 0.5, the segment is 1 and s = (8 + 0.5) / 32, about 0.266.
    float s = (static_cast<float>(i % kSamplesPerSegment) + frac) / kSamplesPerSegment;
    // Neighbouring samples turn by a few degrees at most: a normalised blend is exact enough.
    Quat a = facings_[i];
    Quat b = facings_[i + 1];
    // A quaternion and its negative are the same rotation; flipping b when the dot product is
    // negative blends the short way round.
    float sign = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f ? -1.0f : 1.0f;
    Quat q{a.x + (sign * b.x - a.x) * frac, a.y + (sign * b.y - a.y) * frac,
           a.z + (sign * b.z - a.z) * frac, a.w + (sign * b.w - a.w) * frac};
    float inv = 1.0f / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {c.at(s), {q.x * inv, q.y * inv, q.z * inv, q.w * inv}};
}

SplineSample SplinePath::sampleAt(float distanceAlong, std::size_t* hint) const {
    SplineSample local = localSampleAt(distanceAlong, hint);
    const Transform& t = transform();
    // The point takes the object's full transform, the facing only its rotation.
    return {t.transformPoint(local.point), t.rotation() * local.facing};
}

}  // namespace engine
