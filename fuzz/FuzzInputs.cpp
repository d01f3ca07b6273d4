/*
 * Feeds raw bytes to the script parser, the settings store or a headless game, ignoring results,
 * since a rejected input is a normal outcome. Scripts stay in memory; stores and scenes pass
 * through scratch folders that live as long as the process and are reused from input to input.
 */
#include "fuzz/FuzzInputs.h"

#include <filesystem>

#include "app/GameTypes.h"
#include "engine/core/Log.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptParser.h"
#include "engine/store/SettingsStore.h"
#include "fuzz/FuzzFolder.h"

namespace fuzz {

namespace {

constexpr int kFramesPlayed = 3;

// Links the shipped asset folders into `f` and writes a build list of one scene.
bool prepareAssets(const FuzzFolder& f) {
    const std::filesystem::path shipped = HOLSTER_SOURCE_DIR "/assets";
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        std::string name = entry.path().filename().string();
        // The scenes folder is not linked, so writing scenes/Fuzz.json creates a real folder here
        // instead of reaching into the shipped one.
        if (entry.is_directory() && name != "scenes") {
            std::filesystem::create_directory_symlink(entry.path(), f.path() / name);
        }
    }
    f.write("build.json", R"({"scenes": ["Fuzz"]})");
    return true;
}

// The scratch assets folder, prepared on first use.
const FuzzFolder& assetsFolder() {
    static const FuzzFolder folder;
    // Function statics are initialised once and in order, so the folder exists before it is
    // filled. The bool result only serves to give this static a value.
    static const bool prepared = prepareAssets(folder);
    (void)prepared;
    return folder;
}

}  // namespace

void playScriptInput(std::string_view text) {
    engine::Script script;
    engine::ScriptParser::parse(text, "fuzz.script", script);
}

void playStoreInput(std::string_view bytes) {
    static const FuzzFolder folder;
    folder.clearExcept({});  // a damaged file is set aside beside it
    folder.write("settings.db", bytes);
    engine::Log log;
    log.setStderr(false);
    auto store = engine::SettingsStore::open((folder.path() / "settings.db").string(), log);
    store->getInt("Level", 1);
    store->getFloat("TotalCurrency", 0.0f);
    store->getString("Sound");
    // A changed value gives flush something to save, so writing is exercised as well as reading.
    store->setInt("Level", 2);
    store->flush();
}

void playSceneInput(std::string_view text) {
    const FuzzFolder& folder = assetsFolder();
    folder.write("scenes/Fuzz.json", text);
    // A new game for each input keeps one scene's world out of the next.
    engine::HeadlessGame game({folder.path(), "", 1, false}, app::registerGameTypes);
    game.world().log().setStderr(false);
    if (game.world().loadSceneNow("Fuzz")) {
        for (int i = 0; i < kFramesPlayed; ++i) {
            game.world().runFrame();
        }
    }
}

}  // namespace fuzz
