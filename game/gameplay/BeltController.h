// BeltController: the hand's belt of four holsters, an endless carousel. The hand
// always draws from the front holster; after each draw the emptied holster drops
// off as debris, the holster itself goes to the back slot and the others move up
// one slot, so the four guns cycle for as long as the level lasts.
//
// Design note. holSters is the belt in list order; entry i is also the holster's
// sibling number i among the belt's children, which names its settings-store key
// "Holster<i + 1>Damage". The front holster is holSters[currentIndex mod 4]; it is
// put at once at the back slot's captured position (holSterPositions[3]) and grows
// back to 0.7, while every other holster moves +1.5 along its local X and grows by
// 0.1, so an authored layout of four holsters 1.5 apart (front at the largest X,
// back slot at scale 0.7) stays in place. OnCurrentGunDamage always reports the
// gun at the front, the one the hand draws next: at start, after every draw, after
// a collected gun and after a bought upgrade. Collected guns replace the weakest
// holster's gun for this level only; bought upgrades are stored.
//
// The fallen holsters come from one pool per holster, filled on the first frame on
// shelves under an inactive child of the belt ("Fallen Holsters").
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/DebrisPool.h"

namespace game {

class HoldSterController;

class BeltController final : public engine::Component {
    ENGINE_COMPONENT(BeltController)

  public:
    // The belt's holster count; the slot arithmetic uses it.
    static constexpr int kHolsterCount = 4;
    // Position number of the back slot.
    static constexpr int kBackSlot = 3;

    // ==== Static events ====
    // The damage of the gun the hand will draw next.
    static inline engine::Event<int> OnCurrentGunDamage;

    // ==== Scene data ====
    std::vector<engine::Ref<engine::SceneObject>> holSters;  // the four holsters, in belt order

    // ==== State ====
    std::vector<engine::Vec3> holSterPositions;  // local positions captured on the first frame
    std::vector<int> holdSterDamages;            // each holster's gun damage, in list order
    int currentIndex = 0;                        // guns drawn in this level
    std::array<DebrisPool, kHolsterCount> fallenHolsters;  // by list entry, from the first frame

    // Fields of scene files: holSters.
    static void describe(engine::FieldTable<BeltController>& f);

    // ==== Handlers ====
    // After a draw: the front holster falls, the belt advances one slot and the next
    // gun's damage is reported.
    void NextGun();
    // A gun collected in the upgrade zone replaces the weakest holster's gun for this
    // level; the new damage is reported at once, the gun lands 0.5 s later.
    void ChangeGun(engine::SceneObject& gun);
    // A "WeaponPower" upgrade was bought: the weakest holster's stored damage grows by 1.
    void UpgradeGun();

    // Index of the smallest entry of holdSterDamages; ties go to the lowest index.
    int FindMin() const;
    // The settings-store key of holster `index` (0-based): "Holster<index + 1>Damage".
    static std::string HolsterKey(int index);

  protected:
    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;

  private:
    // True once the first frame captured the four holsters; logs when not.
    bool Ready(const char* action) const;
    // The holster component of list entry `index`, or null.
    HoldSterController* Holster(int index) const;
    // Drops a copy of holster `index` without its gun model: it falls and is back on
    // its shelf 3 s later.
    void DropDebris(int index, int damage);
    // Makes the copies of each holster its falls take, on shelves under the belt.
    void FillPools();
    // Raises OnCurrentGunDamage with the front holster's damage.
    void ReportFrontDamage();
};

}  // namespace game
