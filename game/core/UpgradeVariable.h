// UpgradeVariable: the definition of one upgrade the player can buy between levels.
//
// `UpgradeName` is the stem of the upgrade's two settings-store keys: the stem
// followed by "Level" (its level, from 1) and followed by "Amount" (its value).
// Other code matches stems literally: "IncomeLevel" and "DrawRateLevel" are read by
// the gameplay, and the upgrade buttons treat "WeaponPower" and "HandStartLevel"
// specially, so the shipped list must use exactly these names.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"

namespace game {

class UpgradeVariable final : public engine::Asset {
    ENGINE_ASSET(UpgradeVariable)

  public:
    std::string UpgradeName;             // stem of the "Level" and "Amount" keys
    int UpgradeMaxLevel = 0;             // highest level that can be bought; -1: no limit
    float InitialPrice = 0.0f;           // price of level 1
    float InitialValue = 0.0f;           // the "Amount" written on the first run
    float valueIncreasePerLevel = 0.0f;  // added to "Amount" by each purchase
    std::vector<float> upgradePrices;    // explicit prices of levels 1, 2, ... as far as it reaches
    float increasePerLevel = 0.0f;       // price growth per level beyond the table
    float increaseOfIncrease = 0.0f;     // growth of that growth per level

    // Fields of asset files, named as the members above.
    static void describe(engine::FieldTable<UpgradeVariable>& f);
};

}  // namespace game
