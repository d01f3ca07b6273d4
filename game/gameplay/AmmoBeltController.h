// AmmoBeltController: one ammo belt of the experience machine. It only holds the
// belt's data; the machine (XpMachineManager) fills, raises, cuts and flies it.
//
// Design note. A belt shows one look per ammo level (`ammoBeltMeshes`, only the
// one for `level` active) and carries a chain of bones, one per cartridge
// position, under a spring bone. A partly filled belt is cut at the bone of its
// fill: the spring bone leaves that bone out and the machine keeps its scale at
// zero, so the strip ends there.
#pragma once

#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class AmmoBeltController final : public engine::Component {
    ENGINE_COMPONENT(AmmoBeltController)

  public:
    // Looks a belt needs: one per ammo level 0 to 8.
    static constexpr int kLookCount = 9;
    // Bones a belt needs: one per cartridge position of a full belt.
    static constexpr int kBoneCount = 10;

    // ==== Scene data ====
    std::vector<engine::Ref<engine::SceneObject>> bones;           // one per cartridge position
    std::vector<engine::Ref<engine::SceneObject>> ammoBeltMeshes;  // one look per ammo level

    // ==== State (set by the machine) ====
    int level = 0;                        // the belt's ammo level
    float currentOpenedAmmoCount = 0.0f;  // cartridges filled, 0 to 10 (more past the last level)
    engine::Ref<engine::SceneObject> cutBone;  // the bone a partly filled belt is cut at
    bool isCut = false;                        // the belt has been cut

    // Fields of scene files: bones, ammoBeltMeshes.
    static void describe(engine::FieldTable<AmmoBeltController>& f);
};

}  // namespace game
