// SceneBuilder: builds the objects of one scene or template file as template objects.
//
// Design note. A file is built in two passes. The first makes every object and
// component and records the file's ids; template instances are built there in
// full, from their own file and in their own id scope, before the overrides are
// noted. The second pass reads field values (own components first, then
// overrides), so a reference may name an object written further down the file.
// Ids are local to their file: a reference into a template instance goes through
// the instance's id and a path of names ("gate1/Label"). Every problem throws a
// LoadError naming the file, the object path and the field; the loader then undoes
// the whole load.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.h"
#include "engine/assets/LoadState.h"

namespace engine {

class EngineObject;
class SceneLoader;
class Transform;

class SceneBuilder final : public FieldReader {
  public:
    // A builder for the file `file` (already normalised) of one load.
    SceneBuilder(SceneLoader& loader, LoadState& state, std::string file);

    // Builds the file's root objects under `parent` (null: the template root) and
    // returns them in file order.
    std::vector<SceneObject*> build(const nlohmann::json& doc, Transform* parent);

    // ---- References (FieldReader) ----
    SceneObject* object(const nlohmann::json& value) override;
    Component* component(const nlohmann::json& value, const RefTarget& target) override;
    std::shared_ptr<Asset> asset(const nlohmann::json& value) override;

  private:
    // Field values waiting for the second pass.
    struct PendingFields {
        Component* component;
        const nlohmann::json* fields;
        std::string where;  // "file: object 'Path', component 'Type'"
    };
    // What a reference value names: an object or a component.
    struct Target {
        SceneObject* object = nullptr;
        Component* component = nullptr;
        std::string shown;  // how messages name it
    };

    SceneObject& buildEntry(const nlohmann::json& entry, Transform* parent,
                            const std::string& parentPath);
    SceneObject& buildObject(const nlohmann::json& entry, Transform* parent,
                             const std::string& parentPath);
    SceneObject& buildInstance(const nlohmann::json& entry, Transform* parent,
                               const std::string& parentPath);
    void buildComponents(SceneObject& object, const nlohmann::json& list, const std::string& where);
    void noteOverrides(SceneObject& root, const nlohmann::json& overrides,
                       const std::string& where);
    void applyPose(SceneObject& object, const nlohmann::json& entry, const std::string& where);
    void addId(const nlohmann::json& entry, EngineObject& target, const std::string& where);
    std::string nameOf(const nlohmann::json& entry, const std::string& parentPath) const;
    template <class V>
    bool readProperty(const nlohmann::json& entry, const char* key, V& out,
                      const std::string& where);
    Target resolve(const nlohmann::json& value);
    std::string objectAt(const std::string& path) const;

    SceneLoader& loader_;
    LoadState& state_;
    std::string file_;
    std::unordered_map<std::string, EngineObject*> ids_;
    std::vector<PendingFields> pending_;
};

}  // namespace engine
