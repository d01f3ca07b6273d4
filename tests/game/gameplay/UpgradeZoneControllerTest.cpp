/*
 * Checks how an upgrade zone takes guns in, parks them on its slots and hands them to the belt.
 * The tests add guns through AddGunToArea or let them slide into the pad's trigger, run frames
 * until the parking moves have ended, then look at the zone's gun list or at the hand-overs the
 * rig recorded with their frame numbers. StartCollect begins the hand-over, which goes in arrival
 * order.
 */
#include "game/gameplay/UpgradeZoneController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/runner/Throwable.h"
#include "tests/game/gameplay/UpgradeZoneRig.h"

using game::UpgradeZoneController;

namespace {

std::vector<std::string> NamesOf(const std::vector<test::HandedGun>& handed) {
    std::vector<std::string> names;
    for (const test::HandedGun& h : handed) {
        names.push_back(h.name);
    }
    return names;
}

}  // namespace

TEST(UpgradeZoneController, GunsParkInArrivalOrderAndGoToTheBeltInThatOrderAFifthApart) {
    test::UpgradeZoneRig rig;
    UpgradeZoneController& zone = rig.zone(4);
    for (const char* name : {"Pistol", "Shotgun", "Rifle"}) {
        zone.AddGunToArea(rig.gun(name, 2));
    }
    rig.step(30);
    ASSERT_EQ(zone.guns.size(), 3u);
    // areaIndex is the index of the next free slot, so three guns on four slots leave it at 3.
    EXPECT_EQ(zone.areaIndex, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        const engine::Transform& gun = zone.guns[i]->transform();
        EXPECT_EQ(gun.parent(), &zone.Areas[i]->transform()) << i;
        EXPECT_NEAR(gun.localPosition().y, 1.5f, 1e-4f);
        EXPECT_NEAR(gun.localPosition().x, 0.0f, 1e-4f);
    }

    zone.StartCollect();
    // Hand-overs 12 frames apart put the third one 24 frames after the first, inside these 40.
    rig.step(40);
    EXPECT_EQ(NamesOf(rig.handed), (std::vector<std::string>{"Pistol", "Shotgun", "Rifle"}));
    ASSERT_EQ(rig.handed.size(), 3u);
    EXPECT_EQ(rig.handed[1].frame - rig.handed[0].frame, 12);  // 0.2 s at 60 frames a second
    EXPECT_EQ(rig.handed[2].frame - rig.handed[1].frame, 12);
}

TEST(UpgradeZoneController, EachGunIsHandedOverOnceEvenWhenItArrivesAfterTheRunner) {
    test::UpgradeZoneRig rig;
    UpgradeZoneController& zone = rig.zone(4);
    zone.AddGunToArea(rig.gun("Pistol", 2));
    zone.StartCollect();
    // Longer than the 12 frames between two hand-overs, so the zone has run out of guns before the
    // late one comes.
    rig.step(20);
    zone.StartCollect();  // a second start carries on; it repeats nothing
    engine::SceneObject& late = rig.gun("Rifle", 4);
    zone.AddGunToArea(late);
    zone.AddGunToArea(late);  // a gun parks once
    rig.step(20);
    EXPECT_EQ(NamesOf(rig.handed), (std::vector<std::string>{"Pistol", "Rifle"}));
    EXPECT_EQ(zone.guns.size(), 2u);
    // The parking move was stopped before the hand-over, so nothing pulls the gun back.
    EXPECT_EQ(rig.world.tweens().kill(late), 0);
}

TEST(UpgradeZoneController, MoreGunsThanSlotsParkOnTheLastSlotAndNoSlotsRefuseTheGun) {
    struct Case {
        int slots;
        std::size_t parked;
        const char* line;
    };
    // With two slots the third gun shares Areas[1] with the second; with none the guns are refused
    // and stay out of the list.
    const Case cases[] = {
        {2, 3, "finds all 2 parking slots taken; it parks on the last one"},
        {0, 0, "Areas has no parking slots; the gun 'Gun 3' cannot park"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        test::UpgradeZoneRig rig;
        UpgradeZoneController& zone = rig.zone(c.slots);
        for (int i = 1; i <= 3; ++i) {
            zone.AddGunToArea(rig.gun("Gun " + std::to_string(i), i));
        }
        rig.step(30);
        EXPECT_EQ(zone.guns.size(), c.parked);
        EXPECT_TRUE(rig.world.log().contains(c.line));
        if (c.parked == 3) {
            EXPECT_EQ(zone.guns[2]->transform().parent(), &zone.Areas[1]->transform());
        }
    }
}

TEST(UpgradeZoneController, AGunSlidingIntoThePadStopsAndParksAThrownGunFliesOn) {
    test::UpgradeZoneRig rig;
    UpgradeZoneController& zone = rig.zone(4);
    engine::SceneObject& collected = rig.gun("Collected", 3);
    collected.transform().setPosition({-4.0f, 1.0f, 30.0f});
    engine::SceneObject& thrown = rig.gun("Thrown", 1);
    thrown.addComponent<game::Throwable>();
    // Both x positions lie inside the pad, which spans -5.5 to -2.5, so the Throwable and not the
    // path decides which gun parks.
    thrown.transform().setPosition({-3.5f, 1.0f, 30.0f});
    for (engine::SceneObject* gun : {&collected, &thrown}) {
        rig.world.tweens()
            .moveZ(gun->transform(), 300.0f, 15.0f)
            .speedBased()
            .ease(engine::Ease::Linear);
    }
    // At 15 a second the 9 units to the pad take 36 frames. After 120 frames the thrown gun,
    // moving linearly, is near z = 60, which the check for more than 55 tells apart from a gun
    // stopped at the pad.
    rig.step(120);  // the pad starts at z = 39; both guns have reached it by now
    ASSERT_EQ(zone.guns.size(), 1u);
    EXPECT_EQ(zone.guns[0].get(), &collected);
    EXPECT_EQ(collected.transform().parent(), &zone.Areas[0]->transform());
    EXPECT_NEAR(collected.transform().localPosition().z, 0.0f, 1e-4f);
    EXPECT_GT(thrown.transform().position().z, 55.0f);
}

TEST(UpgradeZoneController, ACollectedGateGunTravelsIntoThePad) {
    test::UpgradeZoneRig rig;
    game::GunGateController& gate = rig.gunGate(3);
    UpgradeZoneController& zone = rig.zone(4);
    rig.step(3);
    gate.CollectGun();
    // The slide takes 80 frames, which leaves 70 for the hop and the parking move.
    rig.step(150);  // the hop, then 20 units of slide at 15 a second
    ASSERT_EQ(zone.guns.size(), 1u);
    EXPECT_EQ(zone.guns[0]->name(), "Gun 3");
    EXPECT_NEAR(zone.guns[0]->transform().position().z, 40.0f, 1e-3f);  // Slot 1
}
