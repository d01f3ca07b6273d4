/*
 * Turns draws, collected guns and bought upgrades into changes of the four holsters and keeps
 * holdSterDamages, the list the reports are read from, in step. The first frame checks the scene
 * data, captures positions and damages and fills the debris pools; until that has succeeded the
 * handlers log an error and return. A draw moves currentIndex on, while a collected gun or an
 * upgrade rewrites the entry FindMin picks. Each ends in a report, even when the front holster did
 * not change.
 */
#include "game/gameplay/BeltController.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/GunLevelController.h"
#include "game/gameplay/HandGunActivater.h"
#include "game/gameplay/HoldSterController.h"
#include "game/gameplay/UpgradeZoneController.h"
#include "game/ui/UpgradeButtonController.h"

namespace game {

namespace {

// ==== Carousel timing and layout ====

constexpr float kSlotDelay = 0.25f;      // seconds before the holsters move up
constexpr float kSlotMoveTime = 0.1f;    // seconds of each holster's move
constexpr float kSlotSpacing = 1.5f;     // local X between two slots
// Three steps lead from the back slot to the front, so 0.7 grows to 0.8, 0.9 and then 1.0.
constexpr float kSlotGrowth = 0.1f;      // scale gained per slot towards the front
constexpr float kBackSlotScale = 0.7f;   // the back slot's scale
constexpr float kEmptiedScale = 0.01f;   // the front holster's scale once drawn from
constexpr float kDebrisLifetime = 3.0f;  // seconds the fallen holster lives
constexpr engine::Vec3 kDebrisVelocity{0.0f, -2.0f, -2.0f};
// Each holster falls at every fourth draw: at the fastest draw rate, this often.
constexpr float kFastestFallInterval = HandGunActivater::kDrawCycleTime *
                                       BeltController::kHolsterCount /
                                       HandGunActivater::kFastestDrawRate;
// Copies of each holster kept for its falls.
constexpr int kFallenHolsterCopies = DebrisPool::CopiesAlive(kDebrisLifetime, kFastestFallInterval);

// ==== A collected gun's landing ====

constexpr float kJumpHeight = 2.0f;
constexpr float kJumpTime = 0.5f;
constexpr engine::Vec3 kLandingPunch{0.2f, 0.2f, 0.2f};
constexpr float kLandingPunchTime = 1.0f;
constexpr int kLandingPunchVibrato = 1;
constexpr float kLandingPunchElasticity = 1.0f;

}  // namespace

void BeltController::describe(engine::FieldTable<BeltController>& f) {
    f.field("holSters", &BeltController::holSters);
}

// UpgradeGun reads and writes saved damage under this text: index 2 gives "Holster3Damage". With
// another spelling, purchases already saved would not be found and would count as damage 1.
std::string BeltController::HolsterKey(int index) {
    return "Holster" + std::to_string(index + 1) + "Damage";
}

// ==== Lifecycle ====

void BeltController::onEnable() {
    // The events are static and outlive the belt, so each add here needs its matching remove in
    // onDisable.
    HandGunActivater::OnNextGun.add(this, &BeltController::NextGun);
    UpgradeButtonController::OnDamageBought.add(this, &BeltController::UpgradeGun);
    UpgradeZoneController::OnGunCollect.add(this, &BeltController::ChangeGun);
}

void BeltController::onDisable() {
    HandGunActivater::OnNextGun.remove(this, &BeltController::NextGun);
    UpgradeButtonController::OnDamageBought.remove(this, &BeltController::UpgradeGun);
    UpgradeZoneController::OnGunCollect.remove(this, &BeltController::ChangeGun);
}

void BeltController::onFirstFrame() {
    // Leaving early keeps holdSterDamages empty, which is how Ready later knows that the belt
    // cannot be used.
    if (holSters.size() != static_cast<std::size_t>(kHolsterCount)) {
        world().log().error("BeltController: holSters has " + std::to_string(holSters.size()) +
                                " entries; the belt needs exactly 4 holsters",
                            object().name());
        return;
    }
    for (int i = 0; i < kHolsterCount; ++i) {
        if (Holster(i) == nullptr) {
            world().log().error("BeltController: holSters[" + std::to_string(i) +
                                    "] is missing or has no HoldSterController",
                                object().name());
            return;
        }
    }
    holSterPositions.clear();
    holdSterDamages.clear();
    for (int i = 0; i < kHolsterCount; ++i) {
        holSterPositions.push_back(
            holSters[static_cast<std::size_t>(i)]->transform().localPosition());
        holdSterDamages.push_back(Holster(i)->holdSterDamage);
    }
    FillPools();
    ReportFrontDamage();
}

void BeltController::FillPools() {
    engine::SceneObject& shelves = world().createObject("Fallen Holsters", &transform());
    // Switched off before the pools are filled, because Fill wants an inactive parent for its
    // shelves.
    shelves.setActive(false);
    for (int i = 0; i < kHolsterCount; ++i) {
        fallenHolsters[static_cast<std::size_t>(i)].Fill(*holSters[static_cast<std::size_t>(i)],
                                                         shelves.transform(), kFallenHolsterCopies);
    }
}

// ==== Draws ====

void BeltController::NextGun() {
    if (!Ready("NextGun")) {
        return;
    }
    // currentIndex counts draws without wrapping, so the remainder finds the front: after 5 draws
    // it is 5 % 4 = 1, the second list entry.
    const int index = currentIndex % kHolsterCount;
    engine::SceneObject& front = *holSters[static_cast<std::size_t>(index)];
    // The copy is taken while the holster still has its full size and place; later it would fall
    // tiny from the back slot. The damage comes from the component, not from holdSterDamages,
    // because a collected gun enters the list before it lands.
    DropDebris(index, Holster(index)->holdSterDamage);
    front.transform().setLocalScale(engine::Vec3::one() * kEmptiedScale);

    engine::Tweens& tweens = world().tweens();
    for (int i = 0; i < kHolsterCount; ++i) {
        engine::Transform& holster = holSters[static_cast<std::size_t>(i)]->transform();
        if (i == index) {
            // The jump to the back happens at once, hardly seen at scale 0.01; only the growth to
            // 0.7 waits for the others to move.
            holster.setLocalPosition(holSterPositions[kBackSlot]);
            tweens.scale(holster, kBackSlotScale, kSlotMoveTime).delay(kSlotDelay);
        } else {
            // Relative steps need no slot number: a holster at X 1.5 and scale 0.8 goes to X 3.0
            // and scale 0.9, wherever it stands in the list.
            tweens.localMoveX(holster, kSlotSpacing, kSlotMoveTime).relative().delay(kSlotDelay);
            tweens.scale(holster, engine::Vec3::one() * kSlotGrowth, kSlotMoveTime)
                .relative()
                .delay(kSlotDelay);
        }
    }
    ++currentIndex;
    ReportFrontDamage();
}

void BeltController::DropDebris(int index, int damage) {
    engine::SceneObject& front = *holSters[static_cast<std::size_t>(index)];
    engine::Transform& holster = front.transform();
    DebrisPool& pool = fallenHolsters[static_cast<std::size_t>(index)];
    const DebrisPool::Copy debris =
        pool.Take(front, holster.position(), holster.rotation(), holster.parent());
    // The gun was just drawn: the fallen holster is empty, whichever model it showed
    // (the last one for a damage past the models).
    if (HoldSterController* copy = debris.object->getComponent<HoldSterController>()) {
        copy->setEnabled(false);
        if (engine::SceneObject* gun = copy->GunModel(damage)) {
            gun->setActive(false);
        }
    }
    pool.Launch(debris, kDebrisVelocity, kDebrisLifetime);
}

// ==== Collected guns and upgrades ====

void BeltController::ChangeGun(engine::SceneObject& gun) {
    if (!Ready("ChangeGun")) {
        return;
    }
    const GunLevelController* level = gun.getComponent<GunLevelController>();
    if (level == nullptr) {
        world().log().error("BeltController: the collected gun '" + gun.name() +
                                "' has no GunLevelController; it was not put on the belt",
                            gun.name());
        return;
    }
    const int minIndex = FindMin();
    const int gunLevel = level->gunLevel;
    engine::Transform& holster = holSters[static_cast<std::size_t>(minIndex)]->transform();
    // Keeps the world pose, so the gun starts its jump from where it was instead of snapping to
    // the holster.
    gun.transform().setParent(&holster, true);
    holdSterDamages[static_cast<std::size_t>(minIndex)] = gunLevel;

    // The callback runs half a second later, when either object may be gone; references can be
    // tested then, plain pointers could not.
    engine::Ref<HoldSterController> target(Holster(minIndex));
    engine::Ref<engine::SceneObject> collected(gun);
    world()
        .tweens()
        .jump(gun.transform(), holster.position(), kJumpHeight, 1, kJumpTime)
        .onComplete([target, collected, gunLevel] {
            // Only on landing does the holster itself take the new damage; the list entry has had
            // it since the jump began.
            if (HoldSterController* landed = target.get()) {
                landed->ChangeDamage(gunLevel);
                landed->world().tweens().punchScale(landed->transform(), kLandingPunch,
                                                    kLandingPunchTime, kLandingPunchVibrato,
                                                    kLandingPunchElasticity);
            }
            if (engine::SceneObject* o = collected.get()) {
                o->world().destroy(*o);
            }
        });
    // The hand draws the new gun next time even while it is still in the air.
    ReportFrontDamage();
}

void BeltController::UpgradeGun() {
    if (!Ready("UpgradeGun")) {
        return;
    }
    const int index = FindMin();
    const std::string key = HolsterKey(index);
    engine::SettingsStore& store = world().store();
    // A missing key is the first-run damage 1 the holster shows, so a purchase
    // always makes its gun one level stronger.
    const int upgraded = store.getInt(key, 1) + 1;
    // With 2 stored for the holster, 3 is written here and copied to the list below.
    store.setInt(key, upgraded);
    // The purchase itself is already saved; the stronger gun must survive with it.
    store.flush();
    holdSterDamages[static_cast<std::size_t>(index)] = upgraded;
    ReportFrontDamage();
    Holster(index)->UpgradeGunHolster();
}

int BeltController::FindMin() const {
    int minIndex = 0;
    // The strict comparison keeps the first of equal entries: {2, 1, 3, 1} gives 1, not 3. An
    // empty list gives 0, so callers check Ready first.
    for (std::size_t i = 1; i < holdSterDamages.size(); ++i) {
        if (holdSterDamages[i] < holdSterDamages[static_cast<std::size_t>(minIndex)]) {
            minIndex = static_cast<int>(i);
        }
    }
    return minIndex;
}

// ==== Helpers ====

bool BeltController::Ready(const char* action) const {
    // The size is 4 only after a successful first frame. The loop then looks at each holster
    // again, as one may have been destroyed since.
    bool ready = holdSterDamages.size() == static_cast<std::size_t>(kHolsterCount);
    for (int i = 0; ready && i < kHolsterCount; ++i) {
        ready = Holster(i) != nullptr;
    }
    if (!ready) {
        world().log().error("BeltController." + std::string(action) +
                                ": the belt has no four holsters with a HoldSterController "
                                "(see holSters); nothing was done",
                            object().name());
    }
    return ready;
}

// An index out of range, an empty reference and an object without the component all come back as
// null, so callers need one test.
HoldSterController* BeltController::Holster(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= holSters.size()) {
        return nullptr;
    }
    engine::SceneObject* holster = holSters[static_cast<std::size_t>(index)].get();
    return holster != nullptr ? holster->getComponent<HoldSterController>() : nullptr;
}

// Reads the list rather than the holster component, so a gun still in the air already counts. The
// list must hold four entries by now.
void BeltController::ReportFrontDamage() {
    OnCurrentGunDamage.raise(
        holdSterDamages[static_cast<std::size_t>(currentIndex % kHolsterCount)]);
}

}  // namespace game
