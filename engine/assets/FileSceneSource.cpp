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
        if (!folder.exists(FileSceneSource::scenePath(name))) {
            throw LoadError(buildFile + ": scene '" + name + "' has no file " +
                            FileSceneSource::scenePath(name));
        }
        names.push_back(name);
    }
    return names;
}
}  // namespace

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
        world.log().error(e.what());
        return false;
    }
}

}  // namespace engine
