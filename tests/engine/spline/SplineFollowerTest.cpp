/*
 * Moves followers along spline paths frame by frame and checks speed, facing, end behaviour and
 * copying. The fixture supplies a world, a straight path raised off the origin and a follower
 * bound to it; tests reshape the path, set a start fraction and speed, then run frames and read
 * the world position. Sampling the path directly gives distances and points in local space, to
 * compare the follower and the control points with.
 */
#include "engine/spline/SplineFollower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/spline/SplinePath.h"
#include "tests/support/FileWorld.h"

using engine::SceneObject;
using engine::SplineFollower;
using engine::SplinePath;
using engine::Vec3;

namespace {

struct SplineFixture : ::testing::Test {
    engine::World world;
    SplinePath* path = nullptr;
    SplineFollower* follower = nullptr;

    void SetUp() override {
        world.log().setStderr(false);
        world.log().setCapture(true);
        // The path sits off the origin so local and world space differ.
        SceneObject& track = world.createObject("Track");
        track.transform().setPosition({0, 1, 0});
        // The path is 10 units long, so a fraction times 10 is a distance along it. In world space
        // it runs at y 1.
        path = &track.addComponent<SplinePath>(std::vector<Vec3>{{0, 0, 0}, {0, 0, 10}});
        follower = &world.createObject("Mover").addComponent<SplineFollower>();
        follower->path = path;
    }
    // Sixty frames make one second of game time, so a follower at speed 3 moves 0.05 per frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
    Vec3 at() const { return follower->transform().position(); }
};

}  // namespace

TEST_F(SplineFixture, MovesAtItsSpeedFromWhereItWasPutAndStopsAtTheEnd) {
    struct Case {
        const char* name;
        float speed;
        float start;  // fraction set before moving; negative: never set
        float z;      // after one second
        bool atEnd;
    };
    // The expected z is the start fraction times 10 plus one second of travel: 0.5 gives 5 + 3 =
    // 8. Speed 30 would reach 30 and is held at the end, 10. The last row sets no fraction, so at
    // speed 0 the object keeps the z of 7 it was placed at.
    for (Case c : {Case{"covers its speed", 3.0f, 0.0f, 3.0f, false},
                   Case{"starts from a set fraction", 3.0f, 0.5f, 8.0f, false},
                   Case{"stops at the end", 30.0f, 0.0f, 10.0f, true},
                   Case{"waits at speed 0 where it was put", 0.0f, 0.25f, 2.5f, false},
                   Case{"waits at speed 0 off the path", 0.0f, -1.0f, 7.0f, false}}) {
        SCOPED_TRACE(c.name);
        SplineFollower& f = world.createObject(c.name).addComponent<SplineFollower>();
        // This point is off the path, so a later y of 1 proves that the follower was put onto it.
        f.transform().setPosition({7, 7, 7});
        f.path = path;
        if (c.start >= 0.0f) {
            f.setPosition(c.start);
        }
        f.followSpeed = c.speed;
        frames(60);
        EXPECT_NEAR(f.transform().position().z, c.z, 1e-3f);
        EXPECT_EQ(f.atEnd(), c.atEnd);
        if (c.start >= 0.0f) {
            EXPECT_NEAR(f.transform().position().y, 1.0f, 1e-5f);  // on the raised path
            EXPECT_NEAR(f.position(), c.z / 10.0f, 1e-4f);
        }
    }
}

TEST_F(SplineFixture, KeepsItsSpeedAlongACurveAndFacesItsWay) {
    // The bends turn both ways and the points are unevenly spaced, so stepping by curve parameter
    // instead of by distance would show as uneven speed.
    path->setPoints({{0, 0, 0}, {4, 0, 6}, {0, 0, 12}, {-6, 0, 14}, {-6, 0, 20}});
    // Measure the curve densely to compare the follower's pace with the real arc.
    float arc = 0.0f;
    Vec3 last = path->localSampleAt(0.0f).point;
    for (int i = 1; i <= 20000; ++i) {
        Vec3 p = path->localSampleAt(path->length() * static_cast<float>(i) / 20000.0f).point;
        // localSampleAt takes a distance, not a fraction. Adding up 20000 short chords comes close
        // to the true arc without relying on the path's own length formula; the two must agree
        // within 0.1 percent.
        arc += engine::distance(last, p);
        last = p;
    }
    EXPECT_NEAR(path->length(), arc, arc * 1e-3f);

    follower->setPosition(0.0f);
    follower->followSpeed = 5.0f;
    // Read after setPosition, which has to move the object at once. The follower was created at
    // the origin and the path starts at y 1, so a delayed move would make the first step far too
    // long.
    Vec3 previous = at();
    float travelled = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        frames(1);
        Vec3 now = at();
        float step = engine::distance(previous, now);
        // A step is 5 / 60, about 0.083 units, and may be off by 2 percent.
        EXPECT_NEAR(step, 5.0f / 60.0f, 5.0f / 60.0f * 0.02f) << "frame " << frame;
        // Dividing by the step makes the movement a unit vector, so the product is the cosine of
        // the angle between facing and movement; 0.99 allows about 8 degrees.
        EXPECT_GT(engine::dot(follower->transform().forward(), (now - previous) / step), 0.99f);
        travelled += step;
        previous = now;
    }
    EXPECT_NEAR(travelled, 10.0f, 0.05f);
}

TEST_F(SplineFixture, PassesThroughEveryControlPoint) {
    std::vector<Vec3> points{{0, 0, 0}, {1, 0, 8}, {9, 0, 9}, {10, 3, 20}};
    path->setPoints(points);
    for (const Vec3& p : points) {
        float best = 1e9f;
        for (int i = 0; i <= 4000; ++i) {
            // The path is roughly 28 units long, so 4000 steps put samples about 0.007 apart. That
            // is well inside the 0.02 allowed, and a miss therefore means the curve passes the
            // point by.
            Vec3 q = path->localSampleAt(path->length() * static_cast<float>(i) / 4000.0f).point;
            best = std::min(best, engine::distance(p, q));
        }
        EXPECT_LT(best, 0.02f);
    }
}

TEST_F(SplineFixture, FollowerWithoutAPathReportsOnceAndStays) {
    follower->path = nullptr;
    follower->followSpeed = 3.0f;
    frames(10);
    // Ten frames pass without a path and leave one entry, so the report is not repeated each
    // frame.
    EXPECT_EQ(world.log().entries().size(), 1u);
    EXPECT_TRUE(world.log().contains("no path to follow"));
    EXPECT_EQ(at(), Vec3::zero());
}

TEST(SplineFiles, TemplateCopiesFollowTheirOwnCopyOfThePath) {
    test::FileWorld files("tests/engine/spline/files");
    // Both types have to be registered before the template is loaded, since the loader builds the
    // components named in the file from this registry.
    files.components.add<SplinePath>();
    files.components.add<SplineFollower>();
    engine::World& world = files.world;
    SceneObject* ride = files.loader.loadTemplate(world, "templates/Ride.json");
    ASSERT_NE(ride, nullptr);
    SceneObject& near = world.instantiate(*ride);
    SceneObject& far = world.instantiate(*ride, Vec3{20, 0, 0}, engine::Quat::identity());
    for (int i = 0; i < 60; ++i) {
        world.runFrame();
    }
    EXPECT_NEAR(near.transform().find("Car")->position().x, 5.0f, 1e-4f);
    // The far copy's car is at the x of 20 given to instantiate, while the near one's is at 5. A
    // copy still bound to the template's path or to its sibling's would not be there.
    EXPECT_NEAR(far.transform().find("Car")->position().x, 20.0f, 1e-4f);
    EXPECT_NEAR(far.transform().find("Car")->position().z, 2.0f, 1e-3f);
    // A copy that had lost its path would have logged that it has none to follow.
    EXPECT_TRUE(world.log().entries().empty());
}
