/*
 * Ties the upgrade's file field names to its members. The strings belong to the asset files'
 * format, so a renamed member must keep its string unless the files change with it.
 */
#include "game/core/UpgradeVariable.h"

namespace game {

void UpgradeVariable::describe(engine::FieldTable<UpgradeVariable>& f) {
    f.field("UpgradeName", &UpgradeVariable::UpgradeName);
    f.field("UpgradeMaxLevel", &UpgradeVariable::UpgradeMaxLevel);
    f.field("InitialPrice", &UpgradeVariable::InitialPrice);
    f.field("InitialValue", &UpgradeVariable::InitialValue);
    f.field("valueIncreasePerLevel", &UpgradeVariable::valueIncreasePerLevel);
    f.field("upgradePrices", &UpgradeVariable::upgradePrices);
    f.field("increasePerLevel", &UpgradeVariable::increasePerLevel);
    f.field("increaseOfIncrease", &UpgradeVariable::increaseOfIncrease);
}

}  // namespace game
