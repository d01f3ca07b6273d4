#include "engine/math/Quat.h"

#include <gtest/gtest.h>

using engine::Quat;
using engine::Vec3;

namespace {
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Quat, EulerAxesFollowTheDocumentedConvention) {
    struct Case {
        Vec3 euler;
        Vec3 forwardBecomes;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},   // yaw right turns the track direction to +x
        {{90, 0, 0}, {0, -1, 0}},  // pitch tips forward downwards
        {{0, 0, 90}, {0, 0, 1}},   // roll keeps forward
    };
    for (const Case& c : cases) {
        expectNear(Quat::fromEuler(c.euler).rotate(Vec3::forward()), c.forwardBecomes);
    }
    // Roll is applied first, yaw last: up rolled to -x, then yawed to +z.
    expectNear(Quat::fromEuler({0, 90, 90}).rotate(Vec3::up()), {0, 0, 1});
}

TEST(Quat, EulerRoundTripsIntoZeroTo360) {
    const Vec3 cases[] = {{24.08f, 0, 0}, {10, 200, 30}, {350, 45, 300}, {0, 0, 0}};
    for (Vec3 e : cases) {
        Vec3 back = Quat::fromEuler(e).euler();
        EXPECT_LT(engine::angleBetween(Quat::fromEuler(back), Quat::fromEuler(e)), 1e-2f);
        EXPECT_GE(back.y, 0.0f);
        EXPECT_LT(back.y, 360.0f);
    }
    expectNear(Quat::fromEuler({-90, 0, 0}).euler(), {270, 0, 0}, 1e-2f);
}
