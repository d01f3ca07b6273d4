/*
 * Loads the JSON assets under assets/variables as the game would and checks that their contents
 * fit what the code expects of them. Each test builds its own ShippedVariables, whose constructor
 * registers the types, creates the library and fills a map from path to asset. The tests then pick
 * assets out of that map by type with all() or by path with at(). A file that fails to load is
 * reported as a test failure and left out, so the checks still run on the rest.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/AssetFolder.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LoadError.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "game/core/ClampVariable.h"
#include "game/core/CoreTypes.h"
#include "game/core/Data.h"
#include "game/core/PitchAudioEvent.h"
#include "game/core/SimpleAudioEvent.h"
#include "game/core/StringVariable.h"
#include "game/core/UpgradeVariable.h"
#include "game/templates/arcade_idle/ArcadeIdleTypes.h"

namespace fs = std::filesystem;

namespace {

// Every asset under assets/variables, loaded with the core's types (and the arcade
// idle mode's, for its resources), by path.
struct ShippedVariables {
    // Members are destroyed in reverse order: the map lets go of its assets first, then the
    // library goes, then the registries that were filled for it.
    engine::ComponentRegistry components;
    engine::AssetRegistry types;
    std::unique_ptr<engine::AssetLibrary> library;
    std::map<std::string, std::shared_ptr<engine::Asset>> byPath;

    // The types have to be registered before the library is built and loads anything. A missing
    // variables folder makes the directory iterator throw, which ends the test that is building
    // this.
    ShippedVariables() {
        game::registerCoreTypes(components, types);
        game::registerArcadeIdleTypes(components, types);
        const fs::path root = HOLSTER_SOURCE_DIR "/assets";
        library = std::make_unique<engine::AssetLibrary>(engine::AssetFolder(root), types);
        for (const auto& entry : fs::recursive_directory_iterator(root / "variables")) {
            if (entry.path().extension() != ".json") {
                continue;
            }
            // The generic form has forward slashes on every platform, so the literal paths passed
            // to at() match these keys.
            const std::string path = fs::relative(entry.path(), root).generic_string();
            try {
                // The right side is evaluated before byPath[path], so a load that throws leaves no
                // empty entry behind.
                byPath[path] = library->load(path);
            } catch (const engine::LoadError& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
    // Gives the assets that are a T or derive from it, in path order because the map is sorted.
    // The result is empty when none match, so a loop over it checks nothing by itself.
    template <class T>
    std::vector<std::shared_ptr<T>> all() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& [path, asset] : byPath) {
            if (auto typed = std::dynamic_pointer_cast<T>(asset)) {
                out.push_back(typed);
            }
        }
        return out;
    }
    // Null means either that no asset was loaded from this path or that it is of another type.
    template <class T>
    std::shared_ptr<T> at(const std::string& path) const {
        auto it = byPath.find(path);
        return it == byPath.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }
};

TEST(ShippedVariables, UpgradeNamesGiveTheKeysTheGameReads) {
    ShippedVariables shipped;
    std::set<std::string> names;
    for (const auto& upgrade : shipped.all<game::UpgradeVariable>()) {
        names.insert(upgrade->UpgradeName);
        EXPECT_GT(upgrade->InitialPrice, 0.0f) << upgrade->path();
    }
    for (const char* key : {"IncomeLevel", "DrawRateLevel"}) {
        // Keeps the key without its last Data::Level.size() characters. If that suffix is "Level",
        // "IncomeLevel" has 11 - 5 = 6 characters left, "Income", which must be some asset's
        // UpgradeName.
        const std::string stem(key, std::string(key).size() - game::Data::Level.size());
        EXPECT_TRUE(names.count(stem)) << key;
    }
    EXPECT_TRUE(names.count("WeaponPower"));
    EXPECT_TRUE(names.count("HandStartLevel"));
}

TEST(ShippedVariables, EveryRangeIsOrdered) {
    ShippedVariables shipped;
    const auto ranges = shipped.all<game::ClampVariable>();
    // Without this check the loop below would pass on no ranges at all.
    EXPECT_FALSE(ranges.empty());
    for (const auto& range : ranges) {
        // Strictly less, so a range whose two ends are equal fails too.
        EXPECT_LT(range->MinValue, range->MaxValue) << range->path();
    }
}

TEST(ShippedVariables, EverySoundHasClipsAndNoTwoClipsSoundAlike) {
    ShippedVariables shipped;
    std::size_t events = 0;
    for (const auto& sound : shipped.all<game::SimpleAudioEvent>()) {
        EXPECT_FALSE(sound->clips.empty()) << sound->path();
        ++events;
    }
    for (const char* rising :
         {"variables/audios/CoinStubSound.json", "variables/audios/CollectableSound.json"}) {
        // The two rising sounds are looked up by path so that a change of type shows up as null.
        // They add 2 to the count, so the loop above has to supply the other 10 of the 12.
        auto sound = shipped.at<game::PitchAudioEvent>(rising);
        ASSERT_NE(sound, nullptr) << rising << " should be a rising (PitchAudioEvent) sound";
        EXPECT_FALSE(sound->clips.empty());
        ++events;
    }
    // The runner's nine, the arcade idle drop, the merge gates' lift and drop.
    EXPECT_EQ(events, 12u);
    const auto clips = shipped.all<engine::AudioClip>();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a clip with itself.
        for (std::size_t j = i + 1; j < clips.size(); ++j) {
            // The cast limits the comparison to the SynthDescription part, so two files with equal
            // descriptions fail even though their paths differ.
            EXPECT_FALSE(static_cast<const engine::SynthDescription&>(*clips[i]) == *clips[j])
                << clips[i]->path() << " and " << clips[j]->path();
        }
    }
}

TEST(ShippedVariables, TheStudioPageAddressIsOneThePlatformOpens) {
    ShippedVariables shipped;
    auto account = shipped.at<game::StringVariable>("variables/StudioAccountName.json");
    ASSERT_NE(account, nullptr);
    EXPECT_FALSE(account->Value.empty());

    engine::World world;
    engine::Platform& platform = engine::Platform::of(world);
    // The platform belongs to this new world, so the app scheme is allowed here before the address
    // is put to it.
    platform.allowAppScheme("instagram");
    EXPECT_EQ(platform.refusal(game::Data::FenwickURL(account->Value)), "");
}

}  // namespace
