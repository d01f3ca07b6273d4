/*
 * Resolves asset paths to shared objects and builds each one on first use. load() answers from
 * loaded_ when it can; otherwise it records the path in loading_ and has build() parse the file,
 * create the object and fill its fields. A field naming another asset goes through Reader back
 * into load(), so nested assets are finished before the one that refers to them.
 */
#include "engine/assets/AssetLibrary.h"

#include <algorithm>

#include "engine/assets/LoadError.h"

namespace engine {

// ==== Reader =================================================================

// Reads the fields of one asset: other assets come from the library, scene
// references are refused.
class AssetLibrary::Reader final : public FieldReader {
  public:
    explicit Reader(AssetLibrary& library) : library_(library) {}

    SceneObject* object(const nlohmann::json& value) override { return refuse(value); }
    Component* component(const nlohmann::json& value, const RefTarget&) override {
        return refuse(value);
    }
    std::shared_ptr<Asset> asset(const nlohmann::json& value) override {
        if (value.is_null()) {
            return nullptr;
        }
        // The size test refuses extra keys, so {"asset": "a.json", "x": 1} is a mismatch.
        if (!value.is_object() || value.size() != 1 || !value.contains("asset") ||
            !value["asset"].is_string()) {
            fieldkind::mismatch("{\"asset\": \"path\"} or null", value);
        }
        return library_.load(value["asset"].get<std::string>());
    }

  private:
    // Returning nullptr_t lets one helper serve both pointer types above.
    static std::nullptr_t refuse(const nlohmann::json& value) {
        if (!value.is_null()) {
            throw LoadError("an asset cannot refer to scene objects; use null");
        }
        return nullptr;
    }
    AssetLibrary& library_;
};

// ==== Loading ================================================================

AssetLibrary::AssetLibrary(AssetFolder folder, const AssetRegistry& registry)
    : folder_(std::move(folder)), registry_(registry) {}

std::shared_ptr<Asset> AssetLibrary::load(const std::string& path) {
    // Both containers hold normalized paths, so "a/./b.json" finds the entry of "a/b.json".
    std::string key = folder_.normalize(path);
    if (auto it = loaded_.find(key); it != loaded_.end()) {
        return it->second;
    }
    // A path still being built has come round again: with a.json and b.json in loading_, a request
    // for a.json reports "a.json -> b.json -> a.json".
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        std::string chain;
        for (const std::string& p : loading_) {
            chain += p + " -> ";
        }
        throw LoadError("assets refer to each other in a cycle: " + chain + key);
    }
    loading_.push_back(key);
    std::shared_ptr<Asset> asset;
    try {
        asset = build(key);
    } catch (const LoadError&) {
        // Without this, a later attempt at the failed path would be mistaken for a cycle. Nothing
        // was cached, so that attempt reads the file again.
        loading_.pop_back();
        throw;
    }
    loading_.pop_back();
    loaded_.emplace(key, asset);
    return asset;
}

std::shared_ptr<Asset> AssetLibrary::build(const std::string& path) {
    nlohmann::json doc = folder_.read(path);
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
        throw LoadError(path + ": an asset file is {\"type\": \"TypeName\", \"fields\": {...}}");
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "type" && key != "fields") {
            throw LoadError(path + ": unknown key '" + key + "' (an asset file has type, fields)");
        }
    }
    std::string typeName = doc["type"].get<std::string>();
    const AssetRegistry::Type* type = registry_.find(typeName);
    if (type == nullptr) {
        throw LoadError(path + ": unknown asset type '" + typeName +
                        "' (register it with AssetRegistry::add)");
    }
    std::shared_ptr<Asset> asset = type->create();
    // Set before the fields are read, so onLoaded() can already use path().
    asset->path_ = path;
    if (doc.contains("fields")) {
        Reader reader(*this);
        try {
            registry_.readFields(*asset, doc["fields"], reader);
        } catch (const LoadError& e) {
            // Each level puts its own path in front, so an error in a nested asset also shows
            // which file referred to it.
            throw LoadError(path + ": " + e.what());
        }
    }
    asset->onLoaded();
    return asset;
}

}  // namespace engine
