/*
 * Parks arriving guns on slots and later passes them on one by one through OnGunCollect.
 * onContactEnter filters the contacts and AddGunToArea appends to guns, which works as a queue:
 * handedOver marks how far CollectGuns has read it. StartCollect sets handingOver, after which a
 * newly parked gun can restart the routine by itself. Entries are not removed after the hand-over,
 * so the zone ignores a gun it has already passed on.
 */
#include "game/gameplay/UpgradeZoneController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Routines.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/runner/Throwable.h"

namespace game {

namespace {

constexpr engine::Vec3 kParkedPosition{0.0f, 1.5f, 0.0f};  // local to the slot
constexpr float kParkTime = 0.5f;
constexpr float kHandOverInterval = 0.2f;  // seconds before each gun goes to the belt

}  // namespace

void UpgradeZoneController::describe(engine::FieldTable<UpgradeZoneController>& f) {
    f.field("Areas", &UpgradeZoneController::Areas);
}

// ==== Parking ====

void UpgradeZoneController::onCreate() {
    guns.reserve(Areas.size());
    for (const engine::Ref<engine::SceneObject>& area : Areas) {
        if (engine::SceneObject* a = area.get()) {
            a->transform().reserveChildren(1);  // the gun that parks there
        }
    }
}

void UpgradeZoneController::onContactEnter(engine::Collider& other) {
    engine::SceneObject& gun = other.object();
    // A parked gun's move to its slot may carry it out of the trigger and back in;
    // stopping it then would leave it short of the slot.
    if (!gun.compareTag(kGunTag) || gun.getComponent<Throwable>() != nullptr || IsParked(gun)) {
        return;
    }
    // Must come before AddGunToArea, which starts the parking move; killed afterwards, the gun
    // would stay where it touched the pad.
    world().tweens().kill(gun);
    AddGunToArea(gun);
}

void UpgradeZoneController::AddGunToArea(engine::SceneObject& gun) {
    if (IsParked(gun)) {
        return;
    }
    if (Areas.empty()) {
        world().log().error("UpgradeZoneController on '" + object().name() +
                                "': Areas has no parking slots; the gun '" + gun.name() +
                                "' cannot park",
                            object().name());
        return;
    }
    std::size_t slot = static_cast<std::size_t>(std::max(areaIndex, 0));
    // areaIndex goes on counting past the slots: with 3 slots the fourth gun finds areaIndex 3 and
    // parks on slot 2.
    if (slot >= Areas.size()) {
        world().log().error("UpgradeZoneController on '" + object().name() + "': the gun '" +
                                gun.name() + "' finds all " + std::to_string(Areas.size()) +
                                " parking slots taken; it parks on the last one",
                            object().name());
        slot = Areas.size() - 1;
    }
    engine::SceneObject* area = Areas[slot].get();
    if (area == nullptr) {
        world().log().error("UpgradeZoneController on '" + object().name() + "': Areas[" +
                                std::to_string(slot) + "] is missing; the gun '" + gun.name() +
                                "' cannot park",
                            object().name());
        return;
    }
    // The gun joins the queue after the refusals above, so a refused gun is neither counted as
    // parked nor handed over.
    guns.emplace_back(gun);
    gun.transform().setParent(&area->transform(), true);
    ++areaIndex;
    world().tweens().localMove(gun.transform(), kParkedPosition, kParkTime);
    // If the routine has already emptied the queue and ended, it has to be started again for this
    // gun.
    if (handingOver) {
        ContinueHandOver();
    }
}

bool UpgradeZoneController::IsParked(const engine::SceneObject& gun) const {
    return std::find(guns.begin(), guns.end(), engine::Ref<engine::SceneObject>(gun)) != guns.end();
}

// ==== Hand-over ====

void UpgradeZoneController::StartCollect() {
    handingOver = true;
    ContinueHandOver();
}

void UpgradeZoneController::ContinueHandOver() {
    // Two routines at once would share handedOver and pass the guns on faster than the interval
    // allows.
    if (!world().routines().isRunning(collect)) {
        collect = startRoutine(CollectGuns());
    }
}

engine::Routine UpgradeZoneController::CollectGuns() {
    // The size is read anew on each pass, so guns that park during a wait are still reached.
    while (handedOver < guns.size()) {
        co_await engine::WaitSeconds{kHandOverInterval};
        // The Ref is copied and handedOver moved on before the event is raised: a listener that
        // parks another gun may make the vector reallocate, and a gun destroyed meanwhile is
        // passed over.
        const engine::Ref<engine::SceneObject> gun = guns[handedOver++];
        if (engine::SceneObject* o = gun.get()) {
            world().tweens().kill(*o);
            OnGunCollect.raise(*o);
        }
    }
}

}  // namespace game
