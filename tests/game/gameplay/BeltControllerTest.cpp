#include "game/gameplay/BeltController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/gameplay/GunLevelController.h"
#include "game/gameplay/HandGunActivater.h"
#include "game/gameplay/HoldSterController.h"
#include "game/ui/UpgradeButtonController.h"

namespace {

// The authored layout: four holsters 1.5 apart along the belt's X, the front
// (entry 0) at the largest X, scales 1.0 at the front down to 0.7 at the back.
constexpr std::array<float, 4> kSlotX{4.5f, 3.0f, 1.5f, 0.0f};
constexpr std::array<float, 4> kSlotScale{1.0f, 0.9f, 0.8f, 0.7f};
constexpr int kModels = 4;  // gun models per holster (damages 1 to 4)

// A belt of four holsters with four gun models each (all inactive as authored),
// a text mesh on each holster, and the reports of OnCurrentGunDamage.
class BeltRig : public ::testing::Test {
  protected:
    BeltRig() {
        world.log().setStderr(false);
        world.log().setCapture(true);
        game::BeltController::OnCurrentGunDamage.addOwned(
            this, [this](int damage) { reports.push_back(damage); });
    }
    ~BeltRig() override { game::BeltController::OnCurrentGunDamage.removeOwner(this); }

    // Stores the holster damages, then builds and starts the belt.
    void Start(const std::vector<int>& storedDamages = {}) {
        for (std::size_t i = 0; i < storedDamages.size(); ++i) {
            world.store().setInt(game::BeltController::HolsterKey(static_cast<int>(i)),
                                 storedDamages[i]);
        }
        engine::SceneObject& beltObject = world.createObject("Belt");
        beltObject.setActive(false);
        belt = &beltObject.addComponent<game::BeltController>();
        for (int h = 0; h < 4; ++h) {
            engine::SceneObject& holster =
                world.createObject("Holster " + std::to_string(h), &beltObject.transform());
            holster.transform().setLocalPosition({kSlotX[h], 0.0f, 0.0f});
            holster.transform().setLocalScale(engine::Vec3::one() * kSlotScale[h]);
            for (int m = 0; m < kModels; ++m) {
                world.createObject("Gun " + std::to_string(m + 1), &holster.transform())
                    .setActive(false);
            }
            game::HoldSterController& controller = holster.addComponent<game::HoldSterController>();
            controller.textMesh = &holster.addComponent<engine::TextMesh>();
            holsters.push_back(&controller);
            belt->holSters.emplace_back(holster);
        }
        beltObject.setActive(true);
        world.runFrame();
    }

    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 60.0f + 0.5f); i < n; ++i) {
            world.runFrame();
        }
    }
    // The index of the single active gun model of holster `h`, -1 for none, -2 for several.
    int ShownModel(int h) const {
        const engine::Transform& t = holsters[static_cast<std::size_t>(h)]->transform();
        int shown = -1;
        for (std::size_t m = 0; m < static_cast<std::size_t>(kModels); ++m) {
            if (t.child(m).object().activeSelf()) {
                shown = shown == -1 ? static_cast<int>(m) : -2;
            }
        }
        return shown;
    }
    std::string Text(int h) const {
        return holsters[static_cast<std::size_t>(h)]->textMesh->text();
    }
    // A copy of holster `h` made and emptied now, as the belt dropped it before it
    // kept copies, at the scene root.
    engine::SceneObject& FreshFallen(int h) {
        engine::Transform& front = holsters[static_cast<std::size_t>(h)]->transform();
        engine::SceneObject& copy =
            world.instantiate(front.object(), front.position(), front.rotation(), front.parent());
        auto* controller = copy.getComponent<game::HoldSterController>();
        controller->setEnabled(false);
        controller->GunModel(holsters[static_cast<std::size_t>(h)]->holdSterDamage)
            ->setActive(false);
        copy.transform().setParent(nullptr, true);
        return copy;
    }
    static void ExpectSameFall(const engine::SceneObject& fresh,
                               const engine::SceneObject& fallen) {
        const engine::Transform& f = fresh.transform();
        const engine::Transform& p = fallen.transform();
        EXPECT_EQ(p.position(), f.position());
        EXPECT_EQ(p.rotation(), f.rotation());
        EXPECT_EQ(p.lossyScale(), f.lossyScale());
        ASSERT_EQ(p.childCount(), f.childCount());
        for (std::size_t m = 0; m < f.childCount(); ++m) {
            EXPECT_EQ(p.child(m).object().activeSelf(), f.child(m).object().activeSelf()) << m;
            EXPECT_EQ(p.child(m).localScale(), f.child(m).localScale()) << m;
        }
        EXPECT_EQ(fallen.getComponent<engine::TextMesh>()->text(),
                  fresh.getComponent<engine::TextMesh>()->text());
        EXPECT_EQ(fallen.getComponent<engine::PhysicsBody>()->velocity(),
                  (engine::Vec3{0.0f, -2.0f, -2.0f}));
    }

    engine::World world;  // 1/60 s frames
    game::BeltController* belt = nullptr;
    std::vector<game::HoldSterController*> holsters;
    std::vector<int> reports;
};

// ==== Start-up and draws ====

TEST_F(BeltRig, OnTheFirstRunEveryHolsterAndEveryDrawIsDamageOne) {
    Start();
    EXPECT_EQ(belt->holdSterDamages, (std::vector<int>{1, 1, 1, 1}));
    for (int h = 0; h < 4; ++h) {
        EXPECT_EQ(ShownModel(h), 0);
        EXPECT_EQ(Text(h), "1");
    }
    for (int draw = 0; draw < 5; ++draw) {
        game::HandGunActivater::OnNextGun.raise();
        Seconds(0.5f);
    }
    EXPECT_EQ(reports, (std::vector<int>{1, 1, 1, 1, 1, 1}));  // start, then every draw
    EXPECT_EQ(belt->currentIndex, 5);
}

TEST_F(BeltRig, DrawsReportTheNextHolsterInListOrderRoundTheBelt) {
    Start({3, 1, 2, 4});
    for (int draw = 0; draw < 4; ++draw) {
        game::HandGunActivater::OnNextGun.raise();
        Seconds(0.5f);
    }
    EXPECT_EQ(reports, (std::vector<int>{3, 1, 2, 4, 3}));
}

TEST_F(BeltRig, ADamageBeyondTheModelsShowsTheStrongestGunAndItsOwnDamage) {
    Start({kModels + 1, kModels, 0, 1});
    EXPECT_EQ(ShownModel(0), kModels - 1);
    EXPECT_EQ(Text(0), std::to_string(kModels + 1));
    EXPECT_EQ(ShownModel(2), -1);  // below 1 there is no gun to show
    EXPECT_EQ(Text(2), "");

    holsters[1]->ChangeDamage(kModels + 3);  // a collected gun stronger than the models
    EXPECT_EQ(ShownModel(1), kModels - 1);
    EXPECT_EQ(Text(1), std::to_string(kModels + 3));

    world.store().setInt(game::BeltController::HolsterKey(0), kModels + 2);
    holsters[0]->UpgradeGunHolster();
    Seconds(0.5f);
    EXPECT_EQ(ShownModel(0), kModels - 1);
    EXPECT_EQ(Text(0), std::to_string(kModels + 2));
    EXPECT_EQ(holsters[0]->transform().child(kModels - 1).localScale(), engine::Vec3::one());
}

class FallenHolster : public BeltRig, public ::testing::WithParamInterface<int> {};

// Also for a damage past the models, whose holster shows the last one.
TEST_P(FallenHolster, CarriesNoGunAndGoesBackToItsShelfThreeSecondsLater) {
    Start({GetParam(), 1, 1, 1});
    const std::size_t rootsBefore = world.rootTransforms().size();
    game::HandGunActivater::OnNextGun.raise();
    world.runFrame();

    ASSERT_EQ(world.rootTransforms().size(), rootsBefore + 1);
    engine::SceneObject& debris = world.rootTransforms().back()->object();
    EXPECT_FALSE(debris.getComponent<game::HoldSterController>()->enabled());
    EXPECT_EQ(debris.transform().childCount(), static_cast<std::size_t>(kModels));
    for (const engine::Transform* model : debris.transform().children()) {
        EXPECT_FALSE(model->object().activeSelf()) << model->object().name();
    }
    ASSERT_NE(debris.getComponent<engine::PhysicsBody>(), nullptr);
    // The holster itself keeps its gun for the next round.
    EXPECT_EQ(ShownModel(0), std::min(GetParam(), kModels) - 1);

    engine::Ref<engine::SceneObject> fallen(debris);
    Seconds(3.0f);
    ASSERT_TRUE(fallen);
    EXPECT_FALSE(fallen->activeSelf());
    EXPECT_EQ(fallen->transform().parent(), &belt->fallenHolsters[0].Shelf()->transform());
    EXPECT_EQ(world.rootTransforms().size(), rootsBefore);
}

INSTANTIATE_TEST_SUITE_P(WithinAndPastTheModels, FallenHolster, ::testing::Values(2, kModels + 2));

// The fallen holster is a kept copy, set as a fresh copy of the front holster
// would be at that moment: mid-move and mid-growth, its own number, its gun put
// out. The second round takes the copies back from the first.
TEST_F(BeltRig, AFallenHolsterLooksAsAFreshCopyOfTheFrontAtItsFall) {
    Start({2, 1, 3, 1});
    std::array<engine::Ref<engine::SceneObject>, 4> firstRound;
    for (int round = 0; round < 2; ++round) {
        for (int h = 0; h < 4; ++h) {
            SCOPED_TRACE("round " + std::to_string(round) + ", holster " + std::to_string(h));
            Seconds(0.3f);  // the belt is still moving up
            engine::SceneObject& fresh = FreshFallen(h);
            game::HandGunActivater::OnNextGun.raise();
            const engine::SceneObject& fallen = world.rootTransforms().back()->object();
            ExpectSameFall(fresh, fallen);
            if (round == 0) {
                firstRound[static_cast<std::size_t>(h)] = fallen;
            } else {
                EXPECT_EQ(&fallen, firstRound[static_cast<std::size_t>(h)].get());
            }
            world.destroy(fresh);
        }
        Seconds(3.5f);
    }
}

TEST_F(BeltRig, AfterAFullCycleEveryHolsterIsBackInItsSlotAtItsScale) {
    Start();
    game::HandGunActivater::OnNextGun.raise();
    Seconds(0.5f);
    // The drawn front went to the back; the others moved up one slot.
    EXPECT_NEAR(holsters[0]->transform().localPosition().x, kSlotX[3], 1e-4f);
    EXPECT_NEAR(holsters[0]->transform().localScale().x, kSlotScale[3], 1e-4f);
    EXPECT_NEAR(holsters[1]->transform().localPosition().x, kSlotX[0], 1e-4f);
    EXPECT_NEAR(holsters[1]->transform().localScale().x, kSlotScale[0], 1e-4f);

    for (int draw = 1; draw < 4; ++draw) {
        game::HandGunActivater::OnNextGun.raise();
        Seconds(0.5f);
    }
    for (int h = 0; h < 4; ++h) {
        SCOPED_TRACE(h);
        EXPECT_NEAR(holsters[h]->transform().localPosition().x, kSlotX[h], 1e-4f);
        EXPECT_NEAR(holsters[h]->transform().localScale().x, kSlotScale[h], 1e-4f);
    }
}

// ==== The weakest holster ====

TEST_F(BeltRig, FindMinGivesTheSmallestEntryAndTheLowestIndexOnTies) {
    struct Case {
        std::vector<int> damages;
        int min;
    };
    const std::vector<Case> cases = {
        {{3, 1, 2, 1}, 1}, {{2, 2, 2, 2}, 0}, {{1, 2, 3, 4}, 0}, {{4, 3, 2, 1}, 3}};
    Start();
    for (const Case& c : cases) {
        belt->holdSterDamages = c.damages;
        EXPECT_EQ(belt->FindMin(), c.min) << ::testing::PrintToString(c.damages);
    }
}

TEST_F(BeltRig, AnUpgradeRaisesTheWeakestHolstersStoredDamageAndSwapsItsGun) {
    Start({3, 1, 2, 1});
    game::UpgradeButtonController::OnDamageBought.raise();

    EXPECT_EQ(world.store().getInt("Holster2Damage", 0), 2);
    EXPECT_EQ(belt->holdSterDamages, (std::vector<int>{3, 2, 2, 1}));
    EXPECT_EQ(reports.back(), 3);  // the front holster's gun
    EXPECT_EQ(ShownModel(1), 0);   // still shrinking the old gun
    const engine::Vec3 authored = holsters[1]->transform().child(0).localScale();
    Seconds(0.3f);
    EXPECT_EQ(ShownModel(1), 1);
    EXPECT_EQ(Text(1), "2");
    EXPECT_EQ(holsters[1]->holdSterDamage, 2);
    // The hidden old model keeps its own size for whenever it is shown again.
    EXPECT_EQ(holsters[1]->transform().child(0).localScale(), authored);
}

TEST_F(BeltRig, AnUpgradeDuringARunReportsTheGunAtTheFrontNow) {
    Start({3, 1, 2, 1});
    game::HandGunActivater::OnNextGun.raise();  // holster 1 is at the front now
    Seconds(0.5f);
    game::UpgradeButtonController::OnDamageBought.raise();
    EXPECT_EQ(reports.back(), 2);  // holster 1's new damage, not holster 0's
}

TEST_F(BeltRig, FourPurchasesFromTheFirstRunMakeEveryHolsterDamageTwo) {
    Start({1, 1, 1, 1});
    for (int i = 0; i < 4; ++i) {
        game::UpgradeButtonController::OnDamageBought.raise();
    }
    Seconds(0.3f);
    EXPECT_EQ(belt->holdSterDamages, (std::vector<int>{2, 2, 2, 2}));
    for (int h = 0; h < 4; ++h) {
        EXPECT_EQ(world.store().getInt(game::BeltController::HolsterKey(h), 0), 2);
        EXPECT_EQ(ShownModel(h), 1);
    }
}

TEST_F(BeltRig, APurchaseForAHolsterWithNoStoredDamageStillMakesItStronger) {
    Start();  // nothing stored: every holster shows damage 1
    game::UpgradeButtonController::OnDamageBought.raise();
    EXPECT_EQ(world.store().getInt("Holster1Damage", 0), 2);
    EXPECT_EQ(belt->holdSterDamages, (std::vector<int>{2, 1, 1, 1}));
}

// ==== Collected guns ====

TEST_F(BeltRig, ACollectedGunReplacesTheWeakestAndTheNextDrawUsesItAtOnce) {
    Start({2, 2, 3, 2});
    engine::SceneObject& gun = world.createObject("Collected gun");
    gun.transform().setPosition({0.0f, 0.0f, 10.0f});
    gun.addComponent<game::GunLevelController>().gunLevel = 4;
    engine::Ref<engine::SceneObject> collected(gun);

    belt->ChangeGun(gun);
    EXPECT_EQ(reports.back(), 4);  // holster 0 is the front: the gun is still in the air
    EXPECT_EQ(belt->holdSterDamages, (std::vector<int>{4, 2, 3, 2}));
    EXPECT_TRUE(gun.transform().isChildOf(holsters[0]->transform()));
    EXPECT_EQ(ShownModel(0), 1);

    Seconds(0.55f);
    EXPECT_FALSE(collected);
    EXPECT_EQ(ShownModel(0), 3);
    EXPECT_EQ(Text(0), "4");
    EXPECT_EQ(world.store().getInt("Holster1Damage", 0), 2);  // for this level only
}

}  // namespace
