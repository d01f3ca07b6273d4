// The shortcut for unturned boxes must give meets()'s answer in every case, the
// boxes that only just touch (within the slack meets() allows) above all.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/physics/Obb.h"

using engine::Obb;
using engine::Vec3;

namespace {

// Sets only the centre and the half sizes, so the box keeps the orientation a default Obb has.
Obb unturned(Vec3 center, Vec3 half) {
    Obb box;
    box.center = center;
    box.half[0] = half.x;
    box.half[1] = half.y;
    box.half[2] = half.z;
    return box;
}

}  // namespace

// Reach on x is 1 + 0.5 = 1.5 for most rows. meets() itself is checked against the table first, so
// the two functions can't pass by sharing a wrong answer.
TEST(PhysicsObb, UnturnedShortcutAgreesAtTheEdgesOfTouching) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vec3 half{0.5f, 0.5f, 0.5f};
    struct Case {
        const char* name;
        Vec3 offset;  // of the second box's centre from the first's (half size 1)
        // The offset is where the second box ends: with offset 3 and motion 6 it started at -3 and
        // went through the first box.
        Vec3 motion;  // of the second box over the step
        // A negative half size is not taken as positive: 1 - 0.5 = 0.5 falls short of the offset
        // 1.2, while 1 + 0.5 would meet.
        Vec3 half;    // of the second box
        bool meets;
    };
    const Case cases[] = {
        {"faces touch", {1.5f, 0, 0}, {}, half, true},
        {"apart by a thousandth", {1.501f, 0, 0}, {}, half, false},
        {"apart within the slack", {1.5000008f, 0, 0}, {}, half, true},
        {"apart just past the slack", {1.500004f, 0, 0}, {}, half, false},
        {"corners touch", {1.5f, 1.5f, 1.5f}, {}, half, true},
        {"swept through", {3, 0, 0}, {6, 0, 0}, half, true},
        {"swept to touching", {1.5f, 0, 0}, {-4, 0, 0}, half, true},
        {"swept past, missing in y", {3, 1.6f, 0}, {6, 0, 0}, half, false},
        {"motion below the threshold", {1.5000008f, 0, 0}, {1e-10f, 0, 0}, half, true},
        {"far away", {1e30f, 0, 0}, {}, half, false},
        {"infinitely far", {inf, 0, 0}, {}, half, false},
        {"at a lost place", {nan, 0, 0}, {}, half, false},
        {"at a lost place, moving", {nan, 0, 0}, {1, 0, 0}, half, false},
        {"moved without end", {1, 0, 0}, {inf, 0, 0}, half, true},
        {"of a lost size, moving", {1, 0, 0}, {1, 0, 0}, {nan, 0.5f, 0.5f}, false},
        {"of a size below nothing", {1.2f, 0, 0}, {}, {-0.5f, 0.5f, 0.5f}, false},
    };
    // Standing at x = 10 makes the sums round: floats near 11.5 lie about 0.00000095 apart, so the
    // offset 1.5000008 really comes out as about 1.50000095.
    const Obb first = unturned({10, -3, 2}, {1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Obb second = unturned(first.center + c.offset, c.half);
        EXPECT_EQ(first.meets(second, c.motion), c.meets);
        EXPECT_EQ(first.meetsUnturned(second, c.motion), first.meets(second, c.motion));
        // Seen from the second box, the first moves the opposite way. Only agreement is checked
        // here.
        EXPECT_EQ(second.meetsUnturned(first, -c.motion), second.meets(first, -c.motion));
    }
}

TEST(PhysicsObb, UnturnedShortcutAgreesOnManyPairs) {
    // The fixed seed repeats the same pairs on each run, so a failing pair number can be found
    // again.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> size(0.0f, 3.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> kind(0, 3);
    int meeting = 0;
    for (int i = 0; i < 20000; ++i) {
        // Braced lists are evaluated from left to right, which keeps the order of the draws fixed.
        Vec3 h{size(rng), size(rng), size(rng)};
        Vec3 g{size(rng), size(rng), size(rng)};
        if (kind(rng) == 0) {
            g = {0, g.y, 0};  // flat and thin boxes too
        }
        // Offsets that mostly sit near touching on each axis, some of them exactly.
        Vec3 reach = h + g;
        // On x the offset is within a hundred-thousandth of the reach, on either side; on y and z
        // it stays inside, so without motion x decides.
        Vec3 offset{reach.x * (1 + unit(rng) * 1e-5f), reach.y * unit(rng), reach.z * unit(rng)};
        if (kind(rng) == 0) {
            offset.x = reach.x;
        }
        Vec3 motion;
        // One pair in four moves by up to 4 on each axis and one in four by a tiny amount; the
        // rest stand still.
        switch (kind(rng)) {
            case 1:
                motion = Vec3{unit(rng), unit(rng), unit(rng)} * 4.0f;
                break;
            case 2:
                motion = {unit(rng) * 1e-6f, 0, 0};
                break;
            default:
                break;
        }
        const Obb a = unturned({unit(rng) * 50, unit(rng) * 50, 0}, h);
        const Obb b = unturned(a.center + offset, g);
        bool full = a.meets(b, motion);
        meeting += full ? 1 : 0;
        // Stops at the first disagreement instead of reporting thousands.
        ASSERT_EQ(a.meetsUnturned(b, motion), full) << "pair " << i;
    }
    // Both answers must be common, more than a tenth of the pairs each, or the agreement would
    // prove little.
    EXPECT_GT(meeting, 2000);
    EXPECT_LT(meeting, 18000);
}
