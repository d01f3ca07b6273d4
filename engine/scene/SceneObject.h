// SceneObject: a named node of the scene with a transform and components.
//
// Scene objects are made and owned by their World (createObject, instantiate,
// the scene loader) and destroyed through it; keep a Ref<SceneObject> to hold on
// to one. An object is either live (part of the running scene) or a template
// (a blueprint that instantiate copies; its components never run).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/EngineObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class SceneObject final : public EngineObject {
  public:
    SceneObject(const SceneObject&) = delete;
    ~SceneObject() override;

    const std::string& name() const { return name_; }            // the object's name
    void setName(std::string name) { name_ = std::move(name); }  // renames the object
    const std::string& tag() const { return tag_; }              // scene tag such as "Obstacle"
    void setTag(std::string tag) { tag_ = std::move(tag); }      // sets the scene tag
    bool compareTag(std::string_view tag) const { return tag_ == tag; }  // tag equality
    int layer() const { return layer_; }                                 // render/physics layer
    void setLayer(int layer) { layer_ = layer; }                         // sets the layer

    bool activeSelf() const { return activeSelf_; }                // the object's own flag
    bool activeInHierarchy() const { return activeInHierarchy_; }  // own flag and all parents'
    // Activates or deactivates; components are enabled or disabled to match.
    void setActive(bool active);
    // True for template objects (blueprints that never run).
    bool isTemplate() const { return template_; }
    // Keeps this root object (and its subtree) alive across scene loads.
    void setSurvivesSceneLoad(bool on) { survivesSceneLoad_ = on; }
    bool survivesSceneLoad() const { return survivesSceneLoad_; }  // see setSurvivesSceneLoad

    Transform& transform() { return transform_; }              // this object's transform
    const Transform& transform() const { return transform_; }  // this object's transform

    // ---- Components ----
    // Adds a component; on a live, active object its creation and enable steps run at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    // First component of type T (or derived from T) on this object, or null.
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyPending()) {
                return t;
            }
        }
        return nullptr;
    }
    // Every component of type T on this object, in order.
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyPending()) {
                out.push_back(t);
            }
        }
        return out;
    }
    // First T on this object or its ancestors (active ones only unless asked).
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
            if (includeInactive || t->object().activeInHierarchy() || isTemplate()) {
                if (T* found = t->object().getComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    // First T on this object or its descendants, depth first (active ones only unless asked).
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) {
            return nullptr;
        }
        if (T* found = getComponent<T>()) {
            return found;
        }
        for (const Transform* c : transform_.children()) {
            if (T* found = c->object().getComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    // Every T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    // All components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    SceneObject(std::string name, bool isTemplate);
    void attach(std::unique_ptr<Component> component);

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) {
            return;
        }
        for (T* t : getComponents<T>()) {
            out.push_back(t);
        }
        for (const Transform* c : transform_.children()) {
            c->object().collectInChildren(out, includeInactive);
        }
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool survivesSceneLoad_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
