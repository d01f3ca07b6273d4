// World, the structure of the scene: handle slots, making objects, the live
// hierarchy and its active state, template copies and queries.
//
// Design note. Nothing here runs a component step itself: creation, enabling
// and disabling go through the lifecycle steps in World.cpp, so every step still
// runs inside the world's guard. Steps may destroy or re-parent what is being
// walked, so walks over the tree hold handles and look each one up again.
#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void World::pushComponentHandles(const SceneObject& object, HandleStack::Segment& out) {
    for (const auto& c : object.components_) {
        out.push(c->handle());
    }
}

void World::pushChildHandles(const Transform& t, HandleStack::Segment& out) {
    for (const Transform* c : t.children()) {
        out.push(c->object().handle());
    }
}

// ==== Slots ==================================================================

void World::eraseFromList(std::vector<Transform*>& list, Transform* t) {
    // From the back: teardown and mass destruction remove the newest entries first.
    auto it = std::find(list.rbegin(), list.rend(), t);
    if (it != list.rend()) {
        list.erase(std::next(it).base());
    }
}

void World::registerObject(EngineObject& object) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
        // Room for every slot to be free at once: freeing never grows the list.
        freeSlots_.reserve(slots_.capacity());
    }
    slots_[index].object = &object;
    object.world_ = this;
    object.handle_ = {index + 1, slots_[index].generation, index_, generation_};
}

void World::unregisterObject(EngineObject& object) {
    uint32_t index = object.handle_.index1 - 1;
    Slot& s = slots_[index];
    s.object = nullptr;
    ++s.generation;
    freeSlots_.push_back(index);
}

// ==== Creation ===============================================================

SceneObject& World::newObject(std::string name, Transform* parent, bool isTemplate) {
    auto* object = new SceneObject(std::move(name), isTemplate);
    registerObject(*object);
    ++objectCount_;
    if (parent != nullptr) {
        object->template_ = parent->object().template_;
        object->transform_.parent_ = parent;
        parent->children_.push_back(&object->transform_);
        object->transform_.markDirty();
    } else {
        (isTemplate ? templateRoots_ : roots_).push_back(&object->transform_);
    }
    object->activeInHierarchy_ =
        !object->template_ && (parent == nullptr || parent->object().activeInHierarchy_);
    return *object;
}

SceneObject& World::createObject(std::string name, Transform* parent) {
    return newObject(std::move(name), parent, false);
}

SceneObject& World::createTemplate(std::string name, Transform* parent) {
    return newObject(std::move(name), parent, true);
}

void World::attachComponent(SceneObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = &object;
    registerObject(c);
    makeRoomFor(c);
    object.components_.push_back(std::move(component));
    if (object.activeInHierarchy_) {
        createAndEnable(c);
    }
}

// ==== Activation ============================================================

void World::refreshActive(SceneObject& object) {
    const Transform* parent = object.transform_.parent_;
    applyActive(object, parent == nullptr || parent->object().activeInHierarchy_);
}

void World::applyActive(SceneObject& object, bool parentActive) {
    bool now = parentActive && object.activeSelf_ && !object.template_;
    if (now == object.activeInHierarchy_) {
        return;
    }
    object.activeInHierarchy_ = now;
    Handle self = object.handle();
    if (!applyActiveToComponents(object, now)) {
        return;
    }
    HandleStack::Segment children(walkHandles_);
    pushChildHandles(object.transform_, children);
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* child = static_cast<SceneObject*>(lookup(children[i]));
        if (child != nullptr && child->transform_.parent_ == &object.transform_) {
            applyActive(*child, object.activeInHierarchy_);
        }
        if (lookup(self) == nullptr) {
            return;  // a child's step destroyed the object
        }
    }
}

bool World::applyActiveToComponents(SceneObject& object, bool now) {
    Handle self = object.handle();
    HandleStack::Segment components(walkHandles_);
    pushComponentHandles(object, components);
    for (std::size_t i = 0; i < components.size(); ++i) {
        Handle h = components[i];
        auto* c = static_cast<Component*>(lookup(h));
        if (c == nullptr) {
            continue;
        }
        if (now) {
            createAndEnable(*c);
        } else {
            tellComponentStops(h);
            disableComponent(*c);
        }
        if (lookup(self) == nullptr || object.activeInHierarchy_ != now) {
            return false;  // a step destroyed or re-toggled the object; that call finished the job
        }
    }
    return true;
}

void World::reparent(SceneObject& object, Transform* parent) {
    Transform& t = object.transform_;
    if (parent != nullptr && parent->object().template_ != object.template_) {
        log_.error("setParent refused: live objects and templates cannot be mixed", object.name());
        return;
    }
    std::vector<Transform*>& from =
        t.parent_ ? t.parent_->children_ : (object.template_ ? templateRoots_ : roots_);
    eraseFromList(from, &t);
    t.parent_ = parent;
    (parent ? parent->children_ : (object.template_ ? templateRoots_ : roots_)).push_back(&t);
    refreshActive(object);
}

// ==== Templates ==============================================================

SceneObject& World::cloneTree(const SceneObject& original, Transform* parent,
                              std::vector<std::pair<Handle, Handle>>& remap) {
    SceneObject& copy = newObject(original.name_, parent, false);
    // The copy is filled while inactive; the caller activates the whole tree at once.
    copy.activeInHierarchy_ = false;
    copy.template_ = false;
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    Transform& t = copy.transform_;
    t.localPosition_ = original.transform_.localPosition_;
    t.localRotation_ = original.transform_.localRotation_;
    t.localScale_ = original.transform_.localScale_;
    t.markDirty();  // a root copy starts clean; its cached world pose must follow the new locals
    remap.emplace_back(original.handle(), copy.handle());
    // Room for the components added to a copy at run time (a falling piece gets a
    // body and a collider), so adding them does not grow the list.
    copy.components_.reserve(original.components_.size() + kComponentsAddedToCopies);
    for (const auto& c : original.components_) {
        if (c->destroyPending_) {
            continue;
        }
        std::unique_ptr<Component> clone = c->clone();
        clone->object_ = &copy;
        registerObject(*clone);
        makeRoomFor(*clone);
        remap.emplace_back(c->handle(), clone->handle());
        copy.components_.push_back(std::move(clone));
    }
    for (const Transform* child : original.transform_.children_) {
        cloneTree(child->object(), &t, remap);
    }
    return copy;
}

void World::remapReferences(SceneObject& copy,
                            const std::vector<std::pair<Handle, Handle>>& remap) {
    if (registry_ == nullptr || remapReferences_ == nullptr) {
        return;
    }
    for (const auto& c : copy.components_) {
        remapReferences_(*registry_, *c, remap);
    }
    for (Transform* child : copy.transform_.children_) {
        remapReferences(child->object(), remap);
    }
}

SceneObject& World::instantiate(const SceneObject& original, Transform* parent,
                                bool keepWorldPose) {
    std::vector<std::pair<Handle, Handle>> remap;
    Vec3 pos = original.transform_.position();
    Quat rot = original.transform_.rotation();
    SceneObject& copy = cloneTree(original, parent, remap);
    if (keepWorldPose) {
        copy.transform_.setPosition(pos);
        copy.transform_.setRotation(rot);
    }
    remapReferences(copy, remap);
    refreshActive(copy);
    return copy;
}

SceneObject& World::instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                                Transform* parent) {
    std::vector<std::pair<Handle, Handle>> remap;
    SceneObject& copy = cloneTree(original, parent, remap);
    copy.transform_.setPosition(position);
    copy.transform_.setRotation(rotation);
    remapReferences(copy, remap);
    refreshActive(copy);
    return copy;
}

void World::adopt(SceneObject& root) {
    if (!root.template_ || root.transform_.parent_ != nullptr) {
        log_.error("adopt needs a template root object", root.name());
        return;
    }
    templateRoots_.erase(
        std::remove(templateRoots_.begin(), templateRoots_.end(), &root.transform_),
        templateRoots_.end());
    roots_.push_back(&root.transform_);
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->template_ = false;
        for (Transform* c : o->transform_.children_) {
            stack.push_back(&c->object());
        }
    }
    refreshActive(root);
}

// ==== Queries ================================================================

template <class Visit>
void World::walkActive(Visit&& visit) const {
    // Depth first in sibling order; `visit` returns true to stop the walk.
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!t->object().activeInHierarchy_) {
            continue;
        }
        if (visit(t->object())) {
            return;
        }
        stack.insert(stack.end(), t->children_.rbegin(), t->children_.rend());
    }
}

SceneObject* World::find(std::string_view name) const {
    SceneObject* found = nullptr;
    walkActive([&](SceneObject& o) {
        found = o.name_ == name ? &o : nullptr;
        return found != nullptr;
    });
    return found;
}

std::vector<SceneObject*> World::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    walkActive([&](SceneObject& o) {
        if (o.tag_ == tag) {
            out.push_back(&o);
        }
        return false;
    });
    return out;
}

}  // namespace engine
