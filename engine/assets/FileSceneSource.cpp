/*
 * Maps scene names to files under the assets folder and leaves the building of scenes to the
 * shared SceneLoader. loadBuildList checks the whole list through readBuildList before
 * world.scenes() is touched, so a refused list leaves the old one in place. That check and prepare
 * both take their path from scenePath, so a name is checked at the same path it is later loaded
 * from.
 */
#include "engine/assets/FileSceneSource.h"

#include <algorithm>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
std::vector<std::string> readBuildList(const AssetFolder& folder, const std::string& buildFile) {
    nlohmann::json doc = folder.read(buildFile);
    // One key in total, and that key being "scenes", means any extra key is refused too.
    if (!doc.is_object() || doc.size() != 1 || !doc.contains("scenes") ||
        !doc["scenes"].is_array()) {
        throw LoadError(buildFile + ": a build list is {\"scenes\": [\"Name\", ...]}");
    }
    std::vector<std::string> names;
    for (const nlohmann::json& entry : doc["scenes"]) {
        if (!entry.is_string() || entry.get<std::string>().empty()) {
            throw LoadError(buildFile + ": scene names are non-empty strings, got " + entry.dump());
        }
        std::string name = entry.get<std::string>();
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            throw LoadError(buildFile + ": scene '" + name + "' is listed twice");
        }
        const std::string file = FileSceneSource::scenePath(buildFile, name);
        if (!folder.exists(file)) {
            throw LoadError(buildFile + ": scene '" + name + "' has no file " + file);
        }
        names.push_back(name);
    }
    return names;
}
}  // namespace

std::string FileSceneSource::scenePath(const std::string& buildList, const std::string& name) {
    // "modes/race/build.json" keeps "modes/race/", so "Level1" gives
    // "modes/race/scenes/Level1.json". Without a slash the folder is empty and the result is
    // "scenes/Level1.json".
    const std::size_t slash = buildList.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : buildList.substr(0, slash + 1);
    return folder + "scenes/" + name + ".json";
}

FileSceneSource::FileSceneSource(std::shared_ptr<SceneLoader> loader, std::string buildList)
    : loader_(std::move(loader)), buildList_(std::move(buildList)) {}

std::optional<std::vector<SceneObject*>> FileSceneSource::prepare(World& world,
                                                                  const std::string& name) {
    return loader_->loadFile(world, scenePath(name));
}

bool FileSceneSource::loadBuildList(World& world) const {
    try {
        world.scenes().setBuildList(readBuildList(loader_->assets().folder(), buildList_));
        return true;
    } catch (const LoadError& e) {
        // Only a LoadError becomes a log line and false; any other exception goes on to the
        // caller.
        world.log().error(e.what());
        return false;
    }
}

}  // namespace engine
