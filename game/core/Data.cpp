/*
 * Sets up the settings store on a first run and converts bools and 2-vectors to and from the kinds
 * the store can hold. A vector passes through two layers: its floats become tagged little-endian
 * bytes, and those become Base64 text; reading undoes the layers in reverse and checks each one.
 * InitializeSettingsStore either writes all the first values or, on a store already set up, only
 * checks the level. The class has no state of its own: everything is in the store of the world
 * passed in.
 */
#include "game/core/Data.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/FloatVariable.h"
#include "game/core/UpgradeVariable.h"

namespace game {

namespace {

// ==== Base64 (standard alphabet, '=' padding) ====

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The tag byte in front of a stored float array.
constexpr uint8_t kFloatArrayTag = 0;

// Takes three bytes at a time as one 24-bit group and cuts it into four 6-bit indexes into the
// alphabet. The 9 bytes of a 2-vector give 12 characters and no padding.
std::string encodeBase64(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (n > 1) {
            group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        }
        if (n > 2) {
            group |= bytes[i + 2];
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // A group of n bytes fills n + 1 characters and the rest are padding: the single byte
            // 0 becomes "AA==", and two bytes give three characters and one '='.
            out += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

// The bytes of `text`, or nothing when it is not well-formed Base64.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    // Empty text passes this test and decodes to an empty list, not to a failure, so the caller
    // has to check for that itself.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        uint32_t group = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            const bool last = i + 4 == text.size();
            // Padding is accepted only at the end of the last group, as one or two signs. "AA=="
            // passes, while in "AA=A" the '=' falls through to the alphabet search, is not found
            // there and fails the whole text.
            if (c == '=' && last && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                ++padding;
                // Shifting in six zero bits keeps the earlier characters in their places, so the
                // byte shifts below work for padded groups as well.
                group <<= 6;
                continue;
            }
            const std::size_t value = kAlphabet.find(c);
            if (value == std::string_view::npos || padding > 0) {
                return std::nullopt;
            }
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        out.push_back(static_cast<uint8_t>(group >> 16));
        if (padding < 2) {
            out.push_back(static_cast<uint8_t>(group >> 8));
        }
        if (padding < 1) {
            out.push_back(static_cast<uint8_t>(group));
        }
    }
    return out;
}

// ==== Little-endian singles ====

void appendFloat(std::vector<uint8_t>& bytes, float value) {
    // Lowest byte first, whatever the machine's own order: 1.0 has the bits 0x3F800000 and is
    // stored as 00 00 80 3F.
    const auto bits = std::bit_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
}

// Needs four bytes from `at` on and does not check for them; readFloatArray's length test
// guarantees them.
float readFloat(const std::vector<uint8_t>& bytes, std::size_t at) {
    uint32_t bits = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        bits |= static_cast<uint32_t>(bytes[at + k]) << (8 * k);
    }
    return std::bit_cast<float>(bits);
}

// The floats stored under `key`; none, after an error naming the key, when the
// text is damaged.
std::vector<float> readFloatArray(engine::World& world, std::string_view key) {
    const std::string keyText(key);
    const std::optional<std::vector<uint8_t>> bytes = decodeBase64(world.store().getString(key));
    // A sound array is one tag byte plus four bytes for each float: 9 bytes leave 8 after the tag,
    // which makes two floats. A tag with nothing after it passes and gives an empty list.
    if (!bytes || bytes->empty() || (bytes->size() - 1) % 4 != 0) {
        world.log().error("Corrupt preference file for " + keyText);
        return {};
    }
    if ((*bytes)[0] != kFloatArrayTag) {
        world.log().error(keyText + " is not a " + "Float" + " array");
        return {};
    }
    std::vector<float> floats;
    for (std::size_t at = 1; at < bytes->size(); at += 4) {
        floats.push_back(readFloat(*bytes, at));
    }
    return floats;
}

std::string joined(std::string_view stem, std::string_view suffix) {
    return std::string(stem).append(suffix);
}

}  // namespace

// ==== Address ====

std::string Data::FenwickURL(std::string_view accountName) {
    return joined(FenwickURLPrefix, accountName);
}

// ==== First run ====

void Data::InitializeSettingsStore(engine::World& world,
                                   std::span<const std::shared_ptr<UpgradeVariable>> upgrades,
                                   const FloatVariable* totalCurrencyVaraible) {
    engine::SettingsStore& store = world.store();
    // The level check is needed only on this path, since the first-run path below writes level 1
    // itself.
    if (store.getFloat(Version, 0.0f) >= 1.0f) {
        KeepLevelInRange(world);
        return;
    }
    // Returning before the first write leaves "Version" as it was, so a later call that has the
    // asset can still do the whole setup.
    if (totalCurrencyVaraible == nullptr) {
        world.log().error(
            "Data.InitializeSettingsStore: no starting-money asset; set the game controller's "
            "totalCurrency field. The store stays uninitialised.");
        return;
    }
    store.setFloat(TotalCurrency, totalCurrencyVaraible->Value);
    store.setFloat(SessionCurrency, 0.0f);
    store.setFloat(HighscoreZPos, 0.0f);
    store.setInt(Level, 1);
    store.setString(Vibration, Enabled);
    store.setString(Sound, Enabled);
    store.setInt(HighestScore, 0);
    for (std::string_view holster :
         {Holster1Damage, Holster2Damage, Holster3Damage, Holster4Damage}) {
        store.setInt(holster, 1);
    }
    SetBool(world, TutorialPlayed, false);
    store.setInt(HandStartLevel, 0);
    store.setInt(HandUpgradeLevel, 1);
    for (std::size_t i = 0; i < upgrades.size(); ++i) {
        const UpgradeVariable* upgrade = upgrades[i].get();
        if (upgrade == nullptr) {
            world.log().error("Data.InitializeSettingsStore: upgrade " + std::to_string(i) +
                              " of the game controller's Upgrades is empty; set or remove it");
            // The gate still closes after a skip, so an upgrade put into this slot later gets no
            // first-run values in this store.
            continue;
        }
        // The upgrade's name is the start of both keys: one named "Speed" gets "SpeedLevel" and
        // "SpeedAmount".
        store.setInt(joined(upgrade->UpgradeName, Level), 1);
        store.setFloat(joined(upgrade->UpgradeName, Amount), upgrade->InitialValue);
    }
    SetBool(world, AppTrackingTransparencyShown, false);
    // Written after all the other values, so the gate never reads 1 while one of them is still to
    // be set.
    store.setFloat(Version, 1.0f);
    store.flush();
}

void Data::KeepLevelInRange(engine::World& world) {
    engine::SettingsStore& store = world.store();
    const int level = store.getInt(Level, 1);
    if (level >= 1 && level <= MaxLevel) {
        return;
    }
    // The nearest bound is kept: -3 becomes 1, and 1000001 becomes 1000000.
    const int kept = level < 1 ? 1 : MaxLevel;
    world.log().error("Data: the stored \"Level\" " + std::to_string(level) +
                      " is out of range; playing level " + std::to_string(kept));
    store.setInt(Level, kept);
    store.flush();
}

// ==== Stored forms ====

void Data::SetBool(engine::World& world, std::string_view key, bool value) {
    world.store().setInt(key, value ? 1 : 0);
}

bool Data::GetBool(engine::World& world, std::string_view key, bool def) {
    // Only 1 counts as true, so a stored 2 reads as false whatever `def` is.
    return world.store().getInt(key, def ? 1 : 0) == 1;
}

void Data::SetVector2(engine::World& world, std::string_view key, float x, float y) {
    std::vector<uint8_t> bytes{kFloatArrayTag};
    appendFloat(bytes, x);
    appendFloat(bytes, y);
    world.store().setString(key, encodeBase64(bytes));
}

engine::Vec2 Data::GetVector2(engine::World& world, std::string_view key, engine::Vec2 def) {
    if (!world.store().hasKey(key)) {
        return def;
    }
    const std::vector<float> floats = readFloatArray(world, key);
    // Damaged text arrives here as an empty list, already logged. Floats after the second are
    // ignored.
    if (floats.size() < 2) {
        return {};
    }
    return {floats[0], floats[1]};
}

}  // namespace game
