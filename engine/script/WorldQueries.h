// WorldQueries: what a script reads from a running world: objects by path, and
// the values of the query kinds (transforms, active flags, component fields,
// settings-store keys, log lines, animator states) as JSON.
//
// Object paths are names joined by '/', "Canvas/Menu/Play". The first name is a
// root object's, active or not; when no root has it, the first active object
// of that name anywhere. Every later name is a child's, active or not, so an
// inactive object can still be asked whether it is active.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/script/ScriptCommand.h"

namespace engine {

class SceneObject;
class World;

class WorldQueries {
  public:
    // Queries on `world`, which must outlive them.
    explicit WorldQueries(World& world) : world_(world) {}

    // The object at `path`; throws a ScriptFailure naming the first name not found.
    SceneObject& object(const std::string& path) const;
    // The path `object` reads `object` under: its names from its root.
    static std::string pathOf(const SceneObject& object);
    // What the query of `command` (a Query or an Expect) reads now; throws a
    // ScriptFailure naming the missing object, component, field or key type.
    nlohmann::json value(const ScriptCommand& command) const;

  private:
    nlohmann::json transform(const std::string& path) const;
    nlohmann::json field(const std::string& path, const std::string& component,
                         const std::string& name) const;
    nlohmann::json key(const std::string& name, const std::string& type) const;
    nlohmann::json logLines(const std::string& text) const;
    nlohmann::json animatorState(const std::string& path) const;
    nlohmann::json animatorParameter(const std::string& path, const std::string& name) const;

    World& world_;
};

}  // namespace engine
