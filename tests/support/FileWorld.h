// FileWorld: a quiet world reading scene, template and asset files from one folder
// of the source tree, with its registries (each test registers the types its files
// name), the asset library and the scene loader.
#pragma once

#include <string>

#include "engine/assets/AssetFolder.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/World.h"

namespace test {

struct FileWorld {
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    engine::AssetLibrary assets;
    engine::SceneLoader loader{assets};
    engine::World world;

    // Reads from `folder`, relative to the source tree; the log is captured, not printed.
    explicit FileWorld(const std::string& folder)
        : assets(engine::AssetFolder(std::string(HOLSTER_SOURCE_DIR "/") + folder), assetTypes) {
        world.setRegistry(&components);
        world.log().setStderr(false);
        world.log().setCapture(true);
    }
};

}  // namespace test
