#include "fuzz/FuzzInputs.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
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
    store->setInt("Level", 2);
    store->flush();
}

void playCommandLineInput(std::string_view bytes) {
    std::vector<std::string> words{"holster"};
    for (std::size_t start = 0; start <= bytes.size();) {
        std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        words.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& w : words) {
        argv.push_back(w.c_str());
    }
    app::CommandLine options;
    std::string problem;
    app::CommandLine::parse(static_cast<int>(argv.size()), argv.data(), options, problem);
}

void playSceneInput(std::string_view text) {
    const FuzzFolder& folder = assetsFolder();
    folder.write("scenes/Fuzz.json", text);
    engine::HeadlessGame game({folder.path(), "", 1, false}, app::registerGameTypes);
    game.world().log().setStderr(false);
    if (game.world().loadSceneNow("Fuzz")) {
        for (int i = 0; i < kFramesPlayed; ++i) {
            game.world().runFrame();
        }
    }
}

}  // namespace fuzz
