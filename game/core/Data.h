// Data: the settings-store keys shared by the core and the panels, the two values
// of the sound and vibration settings, and the store's first-run initialisation.
//
// Design note. The settings store keeps ints, floats and texts only, so two more
// kinds are stored in agreed forms, read and written only through this class:
//   - a bool is the int 1 (true) or 0 (false); a reader that reads it as a plain
//     int compares it with 1;
//   - a 2-vector is a text, the standard Base64 of 9 bytes: the array-kind tag 0
//     (an array of floats), then x and y as little-endian IEEE-754 singles.
// "Version" (a float) is the first-run gate: once it reads 1 or more, the
// initialisation never writes again, and a key missing from then on gets its
// readers' defaults. Erasing the whole store (the developer page) opens the gate
// again for the next game controller.
//
// Where the keys live in the store, their first-run values and readers:
//   "Version" float 1; "Level" int 1; "TotalCurrency" float (starting money);
//   "SessionCurrency" float 0; "HighscoreZPos" float 0; "Sound" and "Vibration"
//   text "Enabled"; "HighestScore" int 0; "Holster1Damage".."Holster4Damage" int 1;
//   "TutorialPlayed" bool false; "HandStartLevel" int 0; "HandUpgradeLevel" int 1;
//   per upgrade <UpgradeName>"Level" int 1 and <UpgradeName>"Amount" float
//   (its InitialValue); "AppTrackingTransparencyShown" bool false. Written later
//   by their own features: "CurrentCharacter", "IngameWeapon", "IngameMetal",
//   "IngameObjectSaved" (ints), a merge-runner holder's name (2-vector) and that
//   name followed by "0" (int 0 or 1).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/Vec2.h"

namespace engine {
class World;
}

namespace game {

class FloatVariable;
class UpgradeVariable;

class Data {
  public:
    Data() = delete;

    // ==== Keys, suffixes and values ====
    static constexpr std::string_view Level = "Level";                      // key; level-key suffix
    static constexpr std::string_view TotalCurrency = "TotalCurrency";      // key: banked money
    static constexpr std::string_view SessionCurrency = "SessionCurrency";  // key
    static constexpr std::string_view Sound = "Sound";          // key: the sound setting
    static constexpr std::string_view Vibration = "Vibration";  // key: the vibration setting
    static constexpr std::string_view Enabled = "Enabled";      // value of Sound and Vibration
    static constexpr std::string_view Disabled = "Disabled";    // value of Sound and Vibration
    static constexpr std::string_view HighestScore = "HighestScore";          // key
    static constexpr std::string_view CurrentCharacter = "CurrentCharacter";  // key
    static constexpr std::string_view Version = "Version";  // key: the first-run gate (a float)
    static constexpr int MaxLevel = 1'000'000;              // highest stored level the game plays
    static constexpr std::string_view Amount = "Amount";    // value-key suffix of upgrades
    static constexpr std::string_view AppTrackingTransparencyShown =
        "AppTrackingTransparencyShown";                                 // key (a bool)
    static constexpr std::string_view HighscoreZPos = "HighscoreZPos";  // key
    static constexpr std::string_view ObjectType1 = "ObjectType1";    // merge-runner tag; not a key
    static constexpr std::string_view ObjectType2 = "ObjectType2";    // merge-runner tag; not a key
    static constexpr std::string_view IngameWeapon = "IngameWeapon";  // key
    static constexpr std::string_view IngameMetal = "IngameMetal";    // key
    static constexpr std::string_view IngameObjectSaved = "IngameObjectSaved";  // key
    static constexpr std::string_view TutorialPlayed = "TutorialPlayed";        // key (a bool)
    static constexpr std::string_view HandStartLevel = "HandStartLevel";        // key
    static constexpr std::string_view HandUpgradeLevel = "HandUpgradeLevel";    // key
    static constexpr std::string_view Holster1Damage = "Holster1Damage";        // key
    static constexpr std::string_view Holster2Damage = "Holster2Damage";        // key
    static constexpr std::string_view Holster3Damage = "Holster3Damage";        // key
    static constexpr std::string_view Holster4Damage = "Holster4Damage";        // key
    // The start of the studio's page address in the Instagram app; the account
    // name that ends it is a setting (variables/StudioAccountName.json).
    static constexpr std::string_view FenwickURLPrefix = "instagram://user?username=";

    // The address of the studio's page for the account `accountName`.
    static std::string FenwickURL(std::string_view accountName);

    // ==== First run ====
    // Writes the first-run values of the store (see the note above) unless
    // "Version" already reads 1 or more, then flushes. Without a starting-money
    // asset it logs an error and writes nothing; an empty upgrade entry is logged
    // and skipped.
    static void InitializeSettingsStore(engine::World& world,
                                        std::span<const std::shared_ptr<UpgradeVariable>> upgrades,
                                        const FloatVariable* totalCurrencyVaraible);

    // Brings a stored "Level" below 1 or past MaxLevel (a damaged or edited store)
    // back into range, with a log line, so no reader's level arithmetic overflows.
    // Runs from InitializeSettingsStore on every scene after the first run.
    static void KeepLevelInRange(engine::World& world);

    // ==== Stored forms ====
    // Stores `value` as the int 1 or 0.
    static void SetBool(engine::World& world, std::string_view key, bool value);
    // True when the int under `key` (default `def` as 1 or 0) equals 1.
    static bool GetBool(engine::World& world, std::string_view key, bool def);
    // Stores (x, y) as the Base64 text of a float array.
    static void SetVector2(engine::World& world, std::string_view key, float x, float y);
    // The 2-vector under `key`; `def` when the key is missing; the zero vector
    // (after an error naming the key) when the text is damaged.
    static engine::Vec2 GetVector2(engine::World& world, std::string_view key, engine::Vec2 def);
};

}  // namespace game
