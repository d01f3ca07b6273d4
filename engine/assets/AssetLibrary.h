// AssetLibrary: loads asset files once per run and shares them.
//
// Every reference to one asset file, from any scene, template or world of the run,
// holds the same object, so a value changed at run time is seen by all holders
// until the run ends. Nothing is written back to the file. An asset file is
//
//     { "type": "FloatVariable", "fields": { "value": 6.5 } }
//
// Assets may refer to other assets, but not in a cycle, and never to scene objects.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/FieldKind.h"
#include "engine/assets/LoadError.h"
#include "engine/core/Log.h"

namespace engine {

class AssetLibrary {
  public:
    // Loads from `folder` the types `registry` knows (the registry must outlive the library).
    AssetLibrary(AssetFolder folder, const AssetRegistry& registry);
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    // The shared asset at `path` if it is a T; null (after one error line on `log`)
    // when it cannot be loaded or is another type.
    template <class T>
    std::shared_ptr<T> get(const std::string& path, Log& log) {
        try {
            std::shared_ptr<Asset> asset = load(path);
            if (auto typed = std::dynamic_pointer_cast<T>(asset)) {
                return typed;
            }
            log.error(path + ": is a " + asset->typeName() + ", not a " +
                      fieldkind::typeNameOf<T>());
        } catch (const LoadError& e) {
            log.error(e.what());
        }
        return nullptr;
    }
    // The shared asset at `path`, loaded on first use; throws a LoadError naming the
    // file (and field) when the file is missing, broken or in a cycle.
    std::shared_ptr<Asset> load(const std::string& path);

    // Where asset files are read from.
    const AssetFolder& folder() const { return folder_; }

  private:
    class Reader;
    std::shared_ptr<Asset> build(const std::string& path);

    AssetFolder folder_;
    const AssetRegistry& registry_;
    std::unordered_map<std::string, std::shared_ptr<Asset>> loaded_;
    std::vector<std::string> loading_;  // files being built, outermost first
};

}  // namespace engine
