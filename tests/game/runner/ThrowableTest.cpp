#include "game/runner/Throwable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/ClampVariable.h"
#include "game/gameplay/HandGunActivater.h"
#include "game/gameplay/StickmanManager.h"
#include "game/gameplay/StubManager.h"
#include "game/gameplay/gates/GlassController.h"
#include "game/gameplay/gates/PlasticGateController.h"
#include "game/gameplay/gates/TargetGateController.h"
#include "game/gameplay/gates/WoodGateController.h"
#include "game/runner/ObstacleController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/Shooter.h"
#include "game/runner/StackableController.h"
#include "game/runner/ThrowablePoolManager.h"
#include "game/runner/gate/GateController.h"

using game::GateBuffType;

namespace {

// A gate that notes the amounts it is buffed by (to see which form is called) and
// how many projectiles were pooled at that moment.
class GateProbe final : public game::GateController {
    ENGINE_COMPONENT(GateProbe)

  public:
    void BuffGateAmount(float amount) override {
        amounts.push_back(amount);
        if (auto p = pool.lock()) {
            inactiveAtHit.push_back(p->countInactive());
        }
    }
    std::vector<float> amounts;
    std::vector<int> inactiveAtHit;
    std::weak_ptr<game::ThrowableObjectPool> pool;
};

std::shared_ptr<game::ClampVariable> Limits(float min, float max) {
    auto limits = std::make_shared<game::ClampVariable>();
    limits->MinValue = min;
    limits->MaxValue = max;
    return limits;
}

// A pool manager with a projectile template (a trigger box on a kinematic body)
// and a shooter at the origin throwing 20 units at 40 units per second.
class ThrowRig : public ::testing::Test {
  protected:
    ThrowRig() {
        world.log().setStderr(false);
        world.log().setCapture(true);
        world.store().setString("Vibration", "Enabled");
        auto backend = std::make_unique<engine::RecordingHapticsBackend>(true);
        haptics = backend.get();
        engine::Haptics::of(world).setBackend(std::move(backend));

        engine::SceneObject& gun = world.createTemplate("Gun");
        gun.addComponent<engine::BoxCollider>().setTrigger(true);
        gun.addComponent<engine::PhysicsBody>().setKinematic(true);
        gunTemplate = &gun.addComponent<game::Throwable>();
    }

    // A pool manager on a new object, created with these capacities.
    game::ThrowablePoolManager& AddManager(int startCapacity, int maxCapacity) {
        engine::SceneObject& o = world.createObject("Pool");
        o.setActive(false);
        auto& manager = o.addComponent<game::ThrowablePoolManager>();
        manager.ThrowableTemplate = gunTemplate;
        manager.startCapacity = startCapacity;
        manager.maxCapacity = maxCapacity;
        o.setActive(true);
        return manager;
    }

    // A shooter at the origin throwing from `manager`'s pool; it starts next frame.
    game::Shooter& AddShooter(game::ThrowablePoolManager& manager) {
        game::Shooter& s = world.createObject("Hand").addComponent<game::Shooter>();
        s.range = 20.0f;
        s.throwableSpeed = 40.0f;
        s.power = 7.0f;
        s.powerLimits = Limits(1.0f, 30.0f);
        s.rangeLimits = Limits(1.0f, 100.0f);
        s.fireRateLimits = Limits(0.0f, 10.0f);
        s.throwablePoolObj = &manager.object();
        return s;
    }

    // A target box tagged `tag`, 1 unit deep, at (x, 0, z).
    engine::SceneObject& AddTarget(const std::string& tag, float z, float x = 0.0f) {
        engine::SceneObject& o = world.createObject(tag + " target");
        o.setTag(tag);
        o.transform().setPosition({x, 0.0f, z});
        o.addComponent<engine::BoxCollider>();
        return o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
    // The projectile of the pool manager's object, by child order.
    game::Throwable& Projectile(game::ThrowablePoolManager& manager, std::size_t index) {
        return *manager.transform().child(index).object().getComponent<game::Throwable>();
    }

    engine::World world;  // 1/60 s frames
    engine::RecordingHapticsBackend* haptics = nullptr;
    game::Throwable* gunTemplate = nullptr;
};

// ==== Flight ====

TEST_F(ThrowRig, AThrowThatHitsNothingFliesHalfASecondThenReturns) {
    game::ThrowablePoolManager& manager = AddManager(0, 10);
    game::Shooter& shooter = AddShooter(manager);
    Frames(1);
    shooter.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // ignored: always down +z

    game::HandGunActivater::OnShooted.raise();
    game::Throwable& thrown = Projectile(manager, 0);
    Frames(29);
    EXPECT_FALSE(thrown.InPool);
    EXPECT_TRUE(thrown.object().activeSelf());
    EXPECT_FLOAT_EQ(thrown.Damage(), 7.0f);

    Frames(1);
    EXPECT_TRUE(thrown.InPool);
    EXPECT_FALSE(thrown.object().activeSelf());
    EXPECT_NEAR(thrown.transform().position().z, 20.0f, 1e-4f);
    EXPECT_NEAR(thrown.transform().position().x, 0.0f, 1e-4f);
    EXPECT_EQ(manager.InactiveCount, 0);  // copied in the next frame's step
    Frames(1);
    EXPECT_EQ(manager.InactiveCount, 1);
    EXPECT_EQ(manager.ActiveCount, 0);
}

TEST_F(ThrowRig, PowerRangeAndFireRateAreClampedAndKept) {
    struct Case {
        float power, range, fireRate;
        float wantPower, wantRange, wantFireRate;
    };
    const std::vector<Case> cases = {
        {50.0f, 20.0f, 5.0f, 30.0f, 20.0f, 5.0f},    // power above its maximum
        {-5.0f, 500.0f, -1.0f, 1.0f, 100.0f, 0.0f},  // below, above, below
    };
    game::ThrowablePoolManager& manager = AddManager(0, 10);
    game::Shooter& shooter = AddShooter(manager);
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        shooter.power = c.power;
        shooter.range = c.range;
        shooter.fireRate = c.fireRate;
        shooter.Shoot();
        EXPECT_FLOAT_EQ(shooter.power, c.wantPower);
        EXPECT_FLOAT_EQ(shooter.range, c.wantRange);
        EXPECT_FLOAT_EQ(shooter.fireRate, c.wantFireRate);
        EXPECT_FLOAT_EQ(Projectile(manager, manager.transform().childCount() - 1).Damage(),
                        c.wantPower);
    }
}

// Power, range and fire-rate gates taken by the player add their amount to the
// shooter's value within its limits, and later throws carry it; draw-rate gates
// are the hand's.
TEST_F(ThrowRig, GateBuffsAddToTheShootersValuesWithinTheirLimits) {
    struct Case {
        GateBuffType type;
        float amount;
        float wantPower, wantRange, wantFireRate;
    };
    const std::vector<Case> cases = {
        {GateBuffType::Power, 5.0f, 12.0f, 20.0f, 1.0f},
        {GateBuffType::Power, 50.0f, 30.0f, 20.0f, 1.0f},  // up to the maximum
        {GateBuffType::Power, -40.0f, 1.0f, 20.0f, 1.0f},  // down to the minimum
        {GateBuffType::Range, 3.0f, 1.0f, 23.0f, 1.0f},
        {GateBuffType::FireRate, 2.5f, 1.0f, 23.0f, 3.5f},
        {GateBuffType::FireRate, 20.0f, 1.0f, 23.0f, 10.0f},
        {GateBuffType::DrawRate, 5.0f, 1.0f, 23.0f, 10.0f},
        {GateBuffType::Power, 8.0f, 9.0f, 23.0f, 10.0f},
    };
    game::ThrowablePoolManager& manager = AddManager(0, 10);
    game::Shooter& shooter = AddShooter(manager);
    shooter.fireRate = 1.0f;
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        game::PlayerController::OnBuffTaken.raise(c.type, c.amount);
        EXPECT_FLOAT_EQ(shooter.power, c.wantPower);
        EXPECT_FLOAT_EQ(shooter.range, c.wantRange);
        EXPECT_FLOAT_EQ(shooter.fireRate, c.wantFireRate);
    }
    shooter.Shoot();
    game::Throwable& thrown = Projectile(manager, 0);
    EXPECT_FLOAT_EQ(thrown.Damage(), 9.0f);
    Frames(60);
    EXPECT_NEAR(thrown.transform().position().z, 23.0f, 1e-4f);

    shooter.setEnabled(false);
    game::PlayerController::OnBuffTaken.raise(GateBuffType::Power, 5.0f);
    EXPECT_FLOAT_EQ(shooter.power, 9.0f);
}

TEST_F(ThrowRig, AShooterWithoutAPoolManagerLogsAndThrowsNothing) {
    game::ThrowablePoolManager& manager = AddManager(0, 10);
    game::Shooter& shooter = AddShooter(manager);
    shooter.throwablePoolObj = &world.createObject("Not a pool");
    Frames(1);
    shooter.Shoot();
    EXPECT_TRUE(world.log().contains("Shooter: throwablePoolObj has no ThrowablePoolManager"));
    EXPECT_EQ(manager.transform().childCount(), 0u);
}

// ==== Contacts ====

// One lane of the contact table: what stands at z 4 (and an obstacle at z 8).
struct ContactCase {
    const char* tag;
    bool returnsAtTarget;  // false: the projectile flies on to the end of its range
    float obstacleHealth;  // the obstacle behind, after the throw (100 untouched)
};

TEST_F(ThrowRig, EachTaggedContactReturnsTheProjectileBeforeTheTargetReacts) {
    const std::vector<ContactCase> cases = {
        {"Obstacle", true, 100.0f},  // the front obstacle takes the hit (checked below)
        {"Gate", true, 100.0f},
        {"Stackable", true, 100.0f},
        {"UpgradeZoneEnter", true, 100.0f},  // swallowed: nothing is damaged
        {"Road", false, 93.0f},              // ignored: the flight goes on to the obstacle
    };
    game::ThrowablePoolManager& manager = AddManager(0, 10);
    game::Shooter& shooter = AddShooter(manager);
    for (std::size_t lane = 0; lane < cases.size(); ++lane) {
        const ContactCase& c = cases[lane];
        SCOPED_TRACE(c.tag);
        const float x = 3.0f * static_cast<float>(lane);
        engine::SceneObject& front = AddTarget(c.tag, 4.0f, x);
        engine::SceneObject& behind = AddTarget("Obstacle", 8.0f, x);
        auto& obstacle = behind.addComponent<game::ObstacleController>();
        game::ObstacleController* frontObstacle = nullptr;
        GateProbe* gate = nullptr;
        game::StackableController* stackable = nullptr;
        if (std::string(c.tag) == "Obstacle") {
            frontObstacle = &front.addComponent<game::ObstacleController>();
        } else if (std::string(c.tag) == "Gate") {
            gate = &front.addComponent<GateProbe>();
            gate->pool = manager.ThrowablePool;
        } else if (std::string(c.tag) == "Stackable") {
            stackable = &front.addComponent<game::StackableController>();
            stackable->maxStackCount = 10.0f;
        }
        shooter.transform().setPosition({x, 0.0f, 0.0f});
        Frames(1);
        obstacle.ChangeHealth(100.0f);
        if (frontObstacle != nullptr) {
            frontObstacle->ChangeHealth(100.0f);
        }

        // Where the projectile was, and whether it was pooled, when each target heard.
        float zAtReturn = -1.0f;
        game::Throwable::OnMovementCompleted.addOwned(
            &front, [&](game::Throwable* t, game::ThrowableObjectPool*) {
                zAtReturn = t->transform().position().z;
            });
        shooter.Shoot();
        Frames(35);
        game::Throwable::OnMovementCompleted.removeOwner(&front);

        EXPECT_EQ(manager.ThrowablePool->countActive(), 0);
        // Back at the front target (contacts come within a step or two), or at the
        // obstacle behind it; never at the end of the range.
        if (c.returnsAtTarget) {
            EXPECT_GT(zAtReturn, 2.0f);
            EXPECT_LT(zAtReturn, 6.0f);
        } else {
            EXPECT_GT(zAtReturn, 6.0f);
            EXPECT_LT(zAtReturn, 10.0f);
        }
        EXPECT_FLOAT_EQ(obstacle.CurrentHealth(), c.obstacleHealth);
        if (frontObstacle != nullptr) {
            EXPECT_FLOAT_EQ(frontObstacle->CurrentHealth(), 93.0f);
        }
        if (gate != nullptr) {
            EXPECT_EQ(gate->amounts, std::vector<float>{7.0f});
            EXPECT_EQ(gate->inactiveAtHit, std::vector<int>{1});
        }
        if (stackable != nullptr) {
            EXPECT_FLOAT_EQ(stackable->currentStackCount, 1.0f);  // 1 whatever the damage
        }
    }
}

TEST_F(ThrowRig, AReusedProjectileDoesNotHitWhatItLastHitOnTheWayBack) {
    game::ThrowablePoolManager& manager = AddManager(0, 10);
    game::Shooter& shooter = AddShooter(manager);
    auto& obstacle = AddTarget("Obstacle", 4.0f).addComponent<game::ObstacleController>();
    Frames(1);
    obstacle.ChangeHealth(100.0f);
    shooter.Shoot();
    Frames(10);
    ASSERT_FLOAT_EQ(obstacle.CurrentHealth(), 93.0f);

    shooter.transform().setPosition({3.0f, 0.0f, 0.0f});  // steered out of the obstacle's lane
    shooter.Shoot();
    Frames(10);
    EXPECT_FLOAT_EQ(obstacle.CurrentHealth(), 93.0f);
    EXPECT_EQ(manager.ThrowablePool->countActive(), 1);  // still flying
}

// ==== Pool ====

TEST_F(ThrowRig, QuickThrowsMakeNewProjectilesAndLaterThrowsReuseTheNewestReturned) {
    game::ThrowablePoolManager& manager = AddManager(0, 10);
    game::Shooter& shooter = AddShooter(manager);
    Frames(1);

    shooter.Shoot();
    EXPECT_EQ(haptics->requests().size(), 2u);  // made, then taken: two soft vibrations
    Frames(5);
    shooter.Shoot();
    ASSERT_EQ(manager.transform().childCount(), 2u);
    game::Throwable& first = Projectile(manager, 0);
    game::Throwable& second = Projectile(manager, 1);
    Frames(40);
    ASSERT_TRUE(first.InPool && second.InPool);  // the first came back first

    const std::size_t before = haptics->requests().size();
    shooter.Shoot();
    EXPECT_EQ(manager.transform().childCount(), 2u);
    EXPECT_FALSE(second.InPool);
    EXPECT_TRUE(first.InPool);
    EXPECT_EQ(haptics->requests().size() - before, 1u);  // taken only
}

// The start capacity is storage: the level starts with an empty pool and no
// vibration, and the first throw makes its projectile.
TEST_F(ThrowRig, TheStartCapacityMakesNoProjectileBeforeAThrowNeedsOne) {
    game::ThrowablePoolManager& manager = AddManager(10, 1000);
    game::Shooter& shooter = AddShooter(manager);
    const std::size_t before = haptics->requests().size();
    Frames(1);
    EXPECT_EQ(manager.transform().childCount(), 0u);
    EXPECT_EQ(manager.InactiveCount, 0);
    EXPECT_EQ(haptics->requests().size(), before);

    shooter.Shoot();
    ASSERT_EQ(manager.transform().childCount(), 1u);
    EXPECT_EQ(Projectile(manager, 0).throwablePool.lock(), manager.ThrowablePool);
    EXPECT_EQ(haptics->requests().size() - before, 2u);  // made, then taken
}

TEST_F(ThrowRig, AReturnToAFullPoolDestroysTheProjectileAndLogsIt) {
    game::ThrowablePoolManager& manager = AddManager(0, 1);
    game::Shooter& shooter = AddShooter(manager);
    Frames(1);
    shooter.Shoot();
    shooter.Shoot();
    const std::string name = Projectile(manager, 1).object().name();
    Frames(31);

    EXPECT_TRUE(world.log().contains(name + " destroyed because max number of objects reached."));
    EXPECT_EQ(manager.transform().childCount(), 1u);
    EXPECT_EQ(manager.ThrowablePool->countAll(), 1);
}

TEST_F(ThrowRig, EachManagerTakesBackOnlyItsOwnProjectiles) {
    game::ThrowablePoolManager& mine = AddManager(0, 10);
    game::ThrowablePoolManager& other = AddManager(0, 10);
    game::Shooter& shooter = AddShooter(mine);
    Frames(1);
    shooter.Shoot();
    Frames(31);

    EXPECT_EQ(mine.ThrowablePool->countInactive(), 1);
    EXPECT_EQ(other.ThrowablePool->countAll(), 0);
}

}  // namespace

// The gun the hand drew multiplies the throw: a holster upgraded to damage 3
// throws three times the clamped power; a damage below 1 counts as 1.
TEST_F(ThrowRig, TheDrawnGunsDamageMultipliesTheClampedPower) {
    game::ThrowablePoolManager& manager = AddManager(0, 10);
    game::Shooter& shooter = AddShooter(manager);
    shooter.hand = &world.createObject("Drawing Hand").addComponent<game::HandGunActivater>();
    Frames(1);
    struct Case {
        int drawnGunDamage;
        float power;
        float wantDamage;
    };
    for (const Case c : {Case{3, 7.0f, 21.0f}, Case{2, 50.0f, 60.0f}, Case{0, 7.0f, 7.0f}}) {
        SCOPED_TRACE(c.drawnGunDamage);
        shooter.hand->drawnGunDamage = c.drawnGunDamage;
        shooter.power = c.power;
        shooter.Shoot();
        EXPECT_FLOAT_EQ(Projectile(manager, manager.transform().childCount() - 1).Damage(),
                        c.wantDamage);
    }
}

// The covered gates, glass panes, coin stubs and stickmen each take the thrown
// gun's damage through their own operation.
TEST_F(ThrowRig, CoversPanesStubsAndStickmenTakeTheThrowsDamage) {
    struct Case {
        const char* tag;
        std::function<std::function<float()>(engine::SceneObject&)> add;  // the count it keeps
    };
    auto cover = [](auto* gate) {
        gate->health = 100.0f;
        return std::function<float()>([gate] { return gate->currentHealth; });
    };
    const std::vector<Case> cases = {
        {"PlasticGate",
         [&](engine::SceneObject& o) {
             return cover(&o.addComponent<game::PlasticGateController>());
         }},
        {"WoodGate",
         [&](engine::SceneObject& o) {
             return cover(&o.addComponent<game::WoodGateController>());
         }},
        {"TargetGate",
         [&](engine::SceneObject& o) {
             return cover(&o.addComponent<game::TargetGateController>());
         }},
        {"Glass",
         [](engine::SceneObject& o) {
             auto* pane = &o.addComponent<game::GlassController>();
             pane->glassHealth = 100.0f;
             return std::function<float()>([pane] { return 100.0f - pane->glassHealth; });
         }},
        {"CoinStub",
         [](engine::SceneObject& o) {
             auto* stub = &o.addComponent<game::StubManager>();
             stub->health = 100.0f;
             return std::function<float()>([stub] { return stub->currentHealth; });
         }},
        {"Stickman",
         [](engine::SceneObject& o) {
             auto* stickman = &o.addComponent<game::StickmanManager>();
             stickman->health = 100.0f;
             return std::function<float()>([stickman] { return 100.0f - stickman->health; });
         }},
    };
    game::ThrowablePoolManager& manager = AddManager(0, 10);
    game::Shooter& shooter = AddShooter(manager);
    for (std::size_t lane = 0; lane < cases.size(); ++lane) {
        const Case& c = cases[lane];
        SCOPED_TRACE(c.tag);
        const float x = 3.0f * static_cast<float>(lane);
        engine::SceneObject& target = AddTarget(c.tag, 4.0f, x);
        std::function<float()> taken = c.add(target);
        shooter.transform().setPosition({x, 0.0f, 0.0f});
        Frames(1);
        shooter.Shoot();
        Frames(10);
        EXPECT_FLOAT_EQ(taken(), 7.0f);
        EXPECT_EQ(manager.ThrowablePool->countActive(), 0);
    }
}
