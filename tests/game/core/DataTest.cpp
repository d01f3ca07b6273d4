/*
 * Checks how Data fills the settings store on a first run, what it leaves alone on later runs, and
 * how it encodes bools and two-float vectors in the store's ints and strings. Each test prepares
 * the store of the fixture's world, calls a static Data function with that world, then reads back
 * the store or the captured log. Tables that run several cases in one world empty the store or
 * overwrite the keys that matter before each case, since both store and log outlive a case.
 */
#include "game/core/Data.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/FloatVariable.h"
#include "game/core/UpgradeVariable.h"

namespace fs = std::filesystem;
using engine::SettingsStore;
using engine::Vec2;
using game::Data;

namespace {

using Upgrades = std::vector<std::shared_ptr<game::UpgradeVariable>>;

class DataTest : public ::testing::Test {
  protected:
    DataTest() {
        world.log().setStderr(false);
        world.log().setCapture(true);
        // The amount a first run must copy into TotalCurrency; tests tell a fresh setup from a
        // skipped one by finding 40 there.
        startingMoney.Value = 40.0f;
    }

    static std::shared_ptr<game::UpgradeVariable> upgrade(std::string name, float initialValue) {
        auto u = std::make_shared<game::UpgradeVariable>();
        u->UpgradeName = std::move(name);
        u->InitialValue = initialValue;
        return u;
    }
    // Needs both the Error level and the whole message to match, so a longer message or a mere
    // warning does not count.
    bool loggedError(const std::string& text) {
        for (const engine::LogEntry& e : world.log().entries()) {
            if (e.level == engine::LogLevel::Error && e.message == text) {
                return true;
            }
        }
        return false;
    }
    SettingsStore& store() { return world.store(); }

    engine::World world;
    game::FloatVariable startingMoney;
};

// The keys every first run writes whatever the upgrade list holds.
constexpr std::size_t kFixedKeys = 16;

TEST_F(DataTest, FirstRunWritesEveryDefaultAndFlushesItToDisk) {
    // mkdtemp replaces the trailing X characters in place, so it needs a writable buffer that ends
    // in them, and the path is only complete after the call.
    std::string dir = (fs::temp_directory_path() / "holster-data-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string file = dir + "/settings.db";
    // The file-backed store has to be in place before the setup call, or the defaults would go to
    // the store the world started with.
    world.setStore(SettingsStore::open(file, world.log()));

    Data::InitializeSettingsStore(
        world, Upgrades{upgrade("Income", 1.0f), upgrade("WeaponPower", 2.5f)}, &startingMoney);

    // A second store on the same file sees only what was flushed.
    auto disk = SettingsStore::open(file, world.log());
    const std::vector<std::pair<const char*, int>> ints = {
        {"Level", 1},          {"HighestScore", 0},     {"Holster1Damage", 1},
        {"Holster2Damage", 1}, {"Holster3Damage", 1},   {"Holster4Damage", 1},
        {"TutorialPlayed", 0}, {"HandStartLevel", 0},   {"HandUpgradeLevel", 1},
        {"IncomeLevel", 1},    {"WeaponPowerLevel", 1}, {"AppTrackingTransparencyShown", 0}};
    // The fallback of -1 differs from every expected value, here and in the float loop below, so a
    // key that was never written fails instead of passing as a default.
    for (const auto& [key, value] : ints) {
        EXPECT_EQ(disk->getInt(key, -1), value) << key;
    }
    const std::vector<std::pair<const char*, float>> floats = {
        {"Version", 1.0f},       {"TotalCurrency", 40.0f}, {"SessionCurrency", 0.0f},
        {"HighscoreZPos", 0.0f}, {"IncomeAmount", 1.0f},   {"WeaponPowerAmount", 2.5f}};
    for (const auto& [key, value] : floats) {
        EXPECT_EQ(disk->getFloat(key, -1.0f), value) << key;
    }
    EXPECT_EQ(disk->getString("Sound"), "Enabled");
    EXPECT_EQ(disk->getString("Vibration"), "Enabled");
    // Each upgrade adds two keys, its name followed by Level and by Amount, so two upgrades add 4.
    // The remaining 10 ints, 4 floats and 2 strings make up the fixed 16, and a total of 20 shows
    // that no unlisted key was written.
    EXPECT_EQ(disk->size(), kFixedKeys + 4);
    fs::remove_all(dir);
}

// Setup runs when Version, read as a float, is below 1. The int 1 does not count as a float 1, so
// it leads to a full setup just as 0.5 does.
TEST_F(DataTest, TheFirstRunGateIsVersionReadAsAFloat) {
    struct Case {
        const char* what;
        std::function<void(SettingsStore&)> prepare;
        bool initialises;
    };
    const std::vector<Case> cases = {
        {"Version 1.0", [](SettingsStore& s) { s.setFloat("Version", 1.0f); }, false},
        {"Version 2.5", [](SettingsStore& s) { s.setFloat("Version", 2.5f); }, false},
        {"Version 0.5", [](SettingsStore& s) { s.setFloat("Version", 0.5f); }, true},
        {"Version as the int 1", [](SettingsStore& s) { s.setInt("Version", 1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().deleteAll();
        c.prepare(store());
        // A marker for the outcome: 7 survives when setup is skipped and becomes 40 when it runs.
        // It is written after the case is prepared, because the store has just been emptied.
        store().setFloat("TotalCurrency", 7.0f);

        Data::InitializeSettingsStore(world, Upgrades{upgrade("Income", 1.0f)}, &startingMoney);

        EXPECT_EQ(store().getFloat("TotalCurrency"), c.initialises ? 40.0f : 7.0f);
        EXPECT_EQ(store().hasKey("Level"), c.initialises);
        EXPECT_EQ(store().hasKey("IncomeLevel"), c.initialises);
    }
}

// Key names come from the upgrade's name alone, so two entries called Income write the same two
// keys and the second amount, 3, replaces the first. The key count therefore follows distinct
// names, not the length of the list.
TEST_F(DataTest, UpgradeKeysFollowTheListAsGiven) {
    struct Case {
        const char* what;
        Upgrades upgrades;
        std::size_t upgradeKeys;
        float incomeAmount;  // -1: no "IncomeAmount" key
    };
    const std::vector<Case> cases = {
        {"no upgrades", {}, 0, -1.0f},
        {"two upgrades sharing a name: the later value wins",
         {upgrade("Income", 1.0f), upgrade("Income", 3.0f)},
         2,
         3.0f},
        {"an empty entry is skipped", {nullptr, upgrade("Income", 1.5f)}, 2, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().deleteAll();

        Data::InitializeSettingsStore(world, c.upgrades, &startingMoney);

        EXPECT_EQ(store().size(), kFixedKeys + c.upgradeKeys);
        // The -1 in the table is also the fallback given here, so one comparison covers both a
        // stored amount and a missing key.
        EXPECT_EQ(store().getFloat("IncomeAmount", -1.0f), c.incomeAmount);
        EXPECT_EQ(store().getInt("IncomeLevel", 0), c.incomeAmount < 0 ? 0 : 1);
    }
    // Can be checked after the loop because the log is not cleared between cases. The 0 is the
    // position of the null entry in the list as given.
    EXPECT_TRUE(world.log().contains("upgrade 0 of the game controller's Upgrades is empty"));
}

// The missing variable must stop the setup before its first write. A partly filled store would
// fail the size check, even though the upgrade passed here is usable.
TEST_F(DataTest, WithoutStartingMoneyNothingIsWrittenAndTheFixIsNamed) {
    Data::InitializeSettingsStore(world, Upgrades{upgrade("Income", 1.0f)}, nullptr);
    EXPECT_EQ(store().size(), 0u);
    EXPECT_TRUE(world.log().contains("set the game controller's totalCurrency field"));
}

TEST_F(DataTest, BoolsAreTheIntsOneAndZero) {
    Data::SetBool(world, "Flag", true);
    EXPECT_EQ(store().getInt("Flag", -1), 1);
    Data::SetBool(world, "Flag", false);
    EXPECT_EQ(store().getInt("Flag", -1), 0);

    struct Case {
        const char* what;
        std::function<void(SettingsStore&)> prepare;
        bool def;
        bool expected;
    };
    // The default matters only when the key is missing: a stored 0 gives false although the
    // default is true. Only exactly 1 reads as true, so 2 gives false too.
    const std::vector<Case> cases = {
        {"missing, default true", [](SettingsStore&) {}, true, true},
        {"missing, default false", [](SettingsStore&) {}, false, false},
        {"1", [](SettingsStore& s) { s.setInt("Flag", 1); }, false, true},
        {"0", [](SettingsStore& s) { s.setInt("Flag", 0); }, true, false},
        {"2 is not 1", [](SettingsStore& s) { s.setInt("Flag", 2); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().deleteAll();
        c.prepare(store());
        EXPECT_EQ(Data::GetBool(world, "Flag", c.def), c.expected);
    }
}

// Fixes the stored text itself as well as the round trip, because a changed encoding could still
// read back its own output while no longer reading values saved earlier. The default of (9, 9)
// appears only for a key that is absent.
TEST_F(DataTest, TwoVectorsAreBase64FloatArrays) {
    Data::SetVector2(world, "Holder", 3.5f, -2.0f);
    EXPECT_EQ(store().getString("Holder"), "AAAAYEAAAADA");
    EXPECT_EQ(Data::GetVector2(world, "Holder", {9, 9}), Vec2(3.5f, -2.0f));
    EXPECT_EQ(Data::GetVector2(world, "Missing", {9, 9}), Vec2(9, 9));
    EXPECT_TRUE(world.log().entries().empty());
}

// A key that exists but cannot be read as two floats gives (0, 0), not the caller's default. Too
// few floats do so without a log line, while text that cannot be decoded, a wrong value type or
// another array kind logs an error. Extra floats are ignored.
TEST_F(DataTest, DamagedTwoVectorsGiveTheZeroVector) {
    const std::string corrupt = "Corrupt preference file for Holder";
    struct Case {
        const char* what;
        std::function<void(SettingsStore&)> prepare;
        Vec2 expected;
        std::string error;  // empty: none
    };
    const std::vector<Case> cases = {
        {"one float only", [](SettingsStore& s) { s.setString("Holder", "AAAAYEA="); }, {}, ""},
        {"three floats: the first two",
         [](SettingsStore& s) { s.setString("Holder", "AAAAgD8AAABAAABAQA=="); },
         {1, 2},
         ""},
        {"a length that is not whole floats",
         [](SettingsStore& s) { s.setString("Holder", "AAAAgD8AAAA="); },
         {},
         corrupt},
        {"an empty text", [](SettingsStore& s) { s.setString("Holder", ""); }, {}, corrupt},
        {"not Base64", [](SettingsStore& s) { s.setString("Holder", "no*base64!"); }, {}, corrupt},
        {"an int under the key", [](SettingsStore& s) { s.setInt("Holder", 3); }, {}, corrupt},
        {"another array kind",
         [](SettingsStore& s) { s.setString("Holder", "AQAAgD8AAABA"); },
         {},
         "Holder is not a Float array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().deleteAll();
        // Without this, an error from an earlier case would break the cases that expect an empty
        // log, or satisfy one that expects the same message.
        world.log().clearCapture();
        c.prepare(store());

        // The default differs from every expected vector, so a zero result cannot be mistaken for
        // the fallback.
        EXPECT_EQ(Data::GetVector2(world, "Holder", {9, 9}), c.expected);
        if (c.error.empty()) {
            EXPECT_TRUE(world.log().entries().empty());
        } else {
            EXPECT_TRUE(loggedError(c.error));
        }
    }
}

}  // namespace

TEST_F(DataTest, AStoredLevelOutOfRangeIsBroughtBackWithALogLine) {
    struct Case {
        int stored;
        int kept;
    };
    // The valid range runs from 1 to MaxLevel, both ends included, and values outside it move to
    // the nearer end. The last row spells the smallest int as a subtraction because 2147483648
    // does not fit an int before the minus sign is applied.
    const Case cases[] = {{7, 7},
                          {Data::MaxLevel, Data::MaxLevel},
                          {2147483647, Data::MaxLevel},
                          {0, 1},
                          {-2147483647 - 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Marks the store as already set up, so the first-run defaults do not overwrite the level
        // and only the range check can change it.
        store().setFloat("Version", 1.0f);
        store().setInt("Level", c.stored);
        world.log().clearCapture();

        Data::InitializeSettingsStore(world, Upgrades{}, &startingMoney);

        EXPECT_EQ(store().getInt("Level"), c.kept);
        // One log line for a corrected level and none for a level that was kept.
        EXPECT_EQ(world.log().entries().size(), c.stored == c.kept ? 0u : 1u);
    }
}
