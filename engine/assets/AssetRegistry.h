// AssetRegistry: the asset types asset files may name (FloatVariable, ...).
//
//     assets.add<FloatVariable>();   // once at start-up
//
// Each type puts ENGINE_ASSET(T) in its body and may declare its fields with a
// static describe(FieldTable<T>&), as components do.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {

// Makes a new asset of the registered type with its default values.
using AssetFactory = std::shared_ptr<Asset> (*)();

class AssetRegistry : public TypeRegistry<Asset, AssetFactory> {
  public:
    // Registers the asset type T under its ENGINE_ASSET name.
    template <class T>
    void add() {
        static_assert(std::is_same_v<decltype(&T::typeName), const char* (T::*)() const>,
                      "put ENGINE_ASSET(T) in the body of every registered asset type");
        addType<T>([]() -> std::shared_ptr<Asset> { return std::make_shared<T>(); });
    }
};

}  // namespace engine
