// Ease: the easing curves tweens use (the classic Penner set), and their evaluation.
//
// evaluate(ease, t) maps the linear progress t in [0, 1] to the eased progress;
// every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1. Back and elastic
// curves overshoot (go below 0 or above 1) in between.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

// clang-format off
enum class Ease : uint8_t {
    // The order is shared with kNames in easeName(), which is indexed by these values, and
    // kEaseCount is taken from InOutBounce. A new curve must take the same place in both lists and
    // stay before InOutBounce, or the count misses it.
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

// Number of eases (Linear .. InOutBounce).
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

namespace ease_detail {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // overshoot of the back curves (about 10%)
// About 2.595. InOutBack halves the height of each half, so plain kBack would overshoot by only
// about 5% there; this larger value brings it back to about 10%.
constexpr float kBackInOut = kBack * 1.525f;
// Radians per unit of 10t, so one swing lasts 3 units, or 0.3 of the tween. The in-out constant
// below works on 20t with 4.5 units a swing, or 0.225 of the tween.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

inline float outBounce(float t) {
    // n equals d squared, so the first parabola reaches exactly 1 at t = 1/d (about 0.364), where
    // the first bounce starts.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        // Moves t to the middle of this arc, whose half-width is 0.5/d. At its edges n * t * t is
        // 0.25, and adding 0.75 meets the neighbouring arcs at 1. The later arcs halve the width
        // each time, so their rises are 0.0625 and 0.015625.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
inline float pow2(float v) {
    return v * v;
}
inline float pow3(float v) {
    return v * v * v;
}
inline float pow4(float v) {
    return pow2(pow2(v));
}
inline float pow5(float v) {
    return pow4(v) * v;
}
}  // namespace ease_detail

// Eased progress of linear progress `t`, which must lie in (0, 1).
[[gnu::always_inline]] inline float evaluateInside(Ease ease, float t) {
    using namespace ease_detail;
    // There is no default case, so compilers can warn when a new enumerator has no curve here.
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The second half mirrors the first around (0.5, 0.5): t = 0.25 gives 0.125 and t =
            // 0.75 gives 0.875. The leading factor doubles with each higher power (2, 4, 8, 16) so
            // that both halves meet at 0.5.
            return t < 0.5f ? 2.0f * t * t : 1.0f - pow2(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InCubic:
            return pow3(t);
        case Ease::OutCubic:
            return 1.0f - pow3(1.0f - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * pow3(t) : 1.0f - pow3(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InQuart:
            return pow4(t);
        case Ease::OutQuart:
            return 1.0f - pow4(1.0f - t);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * pow4(t) : 1.0f - pow4(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InQuint:
            return pow5(t);
        case Ease::OutQuint:
            return 1.0f - pow5(1.0f - t);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * pow5(t) : 1.0f - pow5(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InExpo:
            // Near t = 0 this tends to 2^-10, about 0.001, rather than 0; evaluate() supplies the
            // exact end values.
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc:
            // A t above 1 would make the root's argument negative and give NaN, so the (0, 1)
            // precondition matters here.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - pow2(t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - pow2(2.0f * t))) * 0.5f
                            : (std::sqrt(1.0f - pow2(-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
        case Ease::InBack:
            // The subtracted square wins early on, so the curve dips first: t = 0.5 gives about
            // -0.088.
            return (kBack + 1.0f) * pow3(t) - kBack * t * t;
        case Ease::OutBack:
            return 1.0f + (kBack + 1.0f) * pow3(t - 1.0f) + kBack * pow2(t - 1.0f);
        case Ease::InOutBack:
            return t < 0.5f ? pow2(2.0f * t) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut) * 0.5f
                            : (pow2(2.0f * t - 2.0f) *
                                   ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) +
                               2.0f) *
                                  0.5f;
        case Ease::InElastic:
            // The 10.75 offset puts the sine at -1 when t = 1, so the curve lands on 1 at full
            // swing. OutElastic's 0.75 does the same for 0 at t = 0, and 11.125 makes both
            // InOutElastic halves meet at 0.5.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) *
                                std::sin((20.0f * t - 11.125f) * kElasticInOut)) *
                                  0.5f
                            : (std::exp2(-20.0f * t + 10.0f) *
                               std::sin((20.0f * t - 11.125f) * kElasticInOut)) *
                                      0.5f +
                                  1.0f;
        case Ease::InBounce:
            return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at half height: t = 0.25 uses outBounce(0.5) =
            // 0.765625 and gives about 0.117.
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + outBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value cast to Ease that names no curve; it is treated as linear.
    return t;
}

// Eased progress of linear progress `t` (clamped to [0, 1] first).
[[gnu::always_inline]] inline float evaluate(Ease ease, float t) {
    // Returning the ends directly keeps them exact, since the exponential and elastic formulas
    // only come close to 0 or 1 at some ends.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return evaluateInside(ease, t);
}

// The ease's name as written here ("OutQuad"), for logs and tests.
inline const char* easeName(Ease ease) {
    // clang-format off
    static constexpr const char* kNames[kEaseCount] = {
        "Linear",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InSine", "OutSine", "InOutSine",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InBack", "OutBack", "InOutBack",
        "InElastic", "OutElastic", "InOutElastic",
        "InBounce", "OutBounce", "InOutBounce",
    };
    // clang-format on
    int i = static_cast<int>(ease);
    // A value cast from outside the enum gives "?" instead of reading past the table.
    return i >= 0 && i < kEaseCount ? kNames[i] : "?";
}

}  // namespace engine
