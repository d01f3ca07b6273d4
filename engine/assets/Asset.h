// Asset: a small project file holding shared values (a run speed, an upgrade's
// price table...). Assets are not scene objects: the asset library loads each file
// once per run and every reference to it holds the same object, so a value changed
// during the run is seen by all holders. Nothing is ever written back to the file.
//
// Each concrete asset type puts ENGINE_ASSET(ClassName) in its body and may list
// its fields with a static describe(FieldTable<T>&), like components do.
#pragma once

#include <string>

namespace engine {

class Asset {
  public:
    Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset() = default;

    // Registered type name, as written in asset files.
    virtual const char* typeName() const = 0;
    // The file it came from, relative to the assets folder (empty when made in code).
    const std::string& path() const { return path_; }
    // Called once the asset's fields are read from its file, while the scene that
    // names it loads: the place for work no frame should do (a sound's samples).
    virtual void onLoaded() {}

  private:
    friend class AssetLibrary;
    std::string path_;
};

}  // namespace engine

// Declares the type name of a concrete asset type.
#define ENGINE_ASSET(Type)                          \
  public:                                           \
    static constexpr const char* kTypeName = #Type; \
    const char* typeName() const override {         \
        return kTypeName;                           \
    }                                               \
                                                    \
  private:
