// FieldReader: what a field needs from its loader to read a reference.
//
// Plain values (numbers, strings, vectors) read themselves; references name
// things only the loader knows: objects and components of the same file, template
// roots, and assets. Each call throws a LoadError saying what was wrong.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Asset;
class Component;
class SceneObject;

// The component type a reference field holds, so the loader can check and pick it.
struct RefTarget {
    std::string typeName;                           // shown in messages
    bool (*accepts)(const Component& component);    // true when the component fits the field
    Component* (*pick)(const SceneObject& object);  // the first fitting component on an object
};

class FieldReader {
  public:
    virtual ~FieldReader() = default;
    // The object a reference value names; null for a JSON null.
    virtual SceneObject* object(const nlohmann::json& value) = 0;
    // The component a reference value names (a component, or the first fitting one
    // on a named object); null for a JSON null.
    virtual Component* component(const nlohmann::json& value, const RefTarget& target) = 0;
    // The shared asset a value names ({"asset": path}); null for a JSON null.
    virtual std::shared_ptr<Asset> asset(const nlohmann::json& value) = 0;
};

}  // namespace engine
