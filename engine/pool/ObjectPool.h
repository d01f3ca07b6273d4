// ObjectPool<T>: reuses copies of a template object instead of making and
// destroying them (the shooter's thrown guns).
//
// Design note. T is a component type; each pooled object is a copy of the
// template's object made with World::instantiate, and the pool hands out its T.
// Objects in the pool are inactive. The pool keeps Ref<T>s only, so an object
// destroyed from outside while kept is dropped silently, and one destroyed while
// handed out simply stops counting. The most recently returned object is reused
// first (its memory is warmest and its state freshest). Four hooks say what taking,
// returning, making and discarding mean; by default they activate, deactivate,
// instantiate (under the settings' parent) and destroy. A made object goes through
// onReturn before it is kept, and through onTake before it is handed out.
//
// Copies: a component holding a pool must stay copyable, so a copy of a pool is a
// new, empty pool with the same template, settings and hooks (like a copied
// component, it starts with no run-time state). Hooks should therefore capture
// Refs, not raw pointers to the component that owns the pool.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

// How many objects a pool makes up front and how many inactive ones it keeps.
struct PoolSettings {
    int startCapacity = 0;  // objects made when the pool is created
    int reserve = 0;        // room for this many kept and handed-out objects up front; none is made
    int maxKept = 100;      // inactive objects kept; returns beyond this are discarded
    Ref<SceneObject> parent;  // where new copies are placed (empty: the scene root)
};

// What the pool does to its objects; an empty hook means the default.
template <class T>
struct PoolHooks {
    std::function<T*()> onCreate;       // makes a new object (default: instantiate the template)
    std::function<void(T&)> onTake;     // hands one out (default: activate its object)
    std::function<void(T&)> onReturn;   // keeps one (default: deactivate its object)
    std::function<void(T&)> onDiscard;  // drops one past maxKept (default: destroy its object)
};

template <class T>
class ObjectPool {
  public:
    // A pool of copies of `templ`'s object; makes settings.startCapacity of them now.
    explicit ObjectPool(const T& templ, PoolSettings settings = {}, PoolHooks<T> hooks = {})
        : world_(&templ.world()),
          name_(templ.object().name()),
          template_(templ),
          settings_(std::move(settings)),
          hooks_(std::move(hooks)) {
        fillDefaults();
        // Both lists: handing out a kept object must not grow the handed-out one.
        const auto room = static_cast<std::size_t>(std::max(0, settings_.reserve));
        inactive_.reserve(room);
        active_.reserve(room);
        if (settings_.startCapacity > settings_.maxKept) {
            world_->log().error("ObjectPool of '" + name_ + "': startCapacity " +
                                    std::to_string(settings_.startCapacity) + " is over maxKept " +
                                    std::to_string(settings_.maxKept) +
                                    "; only maxKept objects are made (raise maxKept)",
                                name_);
        }
        int start = std::min(settings_.startCapacity, settings_.maxKept);
        for (int i = 0; i < start; ++i) {
            if (T* made = hooks_.onCreate()) {
                hooks_.onReturn(*made);
                inactive_.emplace_back(*made);
            }
        }
    }
    // A new, empty pool with the same template, settings and hooks (see the note above).
    ObjectPool(const ObjectPool& other)
        : world_(other.world_),
          name_(other.name_),
          template_(other.template_),
          settings_(other.settings_),
          hooks_(other.hooks_) {}
    ObjectPool(ObjectPool&&) noexcept = default;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ObjectPool& operator=(ObjectPool&&) noexcept = default;

    // An object ready to use: the most recently returned one, or a new one. Null
    // (and an error line) when a new one could not be made.
    T* take() {
        T* object = popInactive();
        if (object == nullptr) {
            object = hooks_.onCreate();
            if (object == nullptr) {
                world_->log().error("ObjectPool of '" + name_ +
                                        "': could not make a new object (is the template gone?)",
                                    name_);
                return nullptr;
            }
        }
        hooks_.onTake(*object);
        active_.emplace_back(*object);
        return object;
    }

    // Takes an object back: kept for reuse, or discarded when maxKept are already
    // kept. An object already in the pool is refused with an error line.
    void giveBack(T& object) {
        Ref<T> ref(object);
        if (std::find(inactive_.begin(), inactive_.end(), ref) != inactive_.end()) {
            world_->log().error("ObjectPool of '" + name_ + "': '" + object.object().name() +
                                    "' is already in the pool; it was given back twice",
                                object.object().name());
            return;
        }
        std::erase(active_, ref);
        std::erase_if(inactive_, [](const Ref<T>& r) { return !r; });
        if (static_cast<int>(inactive_.size()) >= settings_.maxKept) {
            hooks_.onDiscard(object);
            return;
        }
        hooks_.onReturn(object);
        inactive_.push_back(ref);
    }

    // Objects handed out and not yet returned (destroyed ones no longer count).
    int countActive() const {
        return static_cast<int>(
            std::count_if(active_.begin(), active_.end(), [](const Ref<T>& r) { return bool(r); }));
    }
    // Objects kept in the pool, ready to reuse.
    int countInactive() const {
        return static_cast<int>(std::count_if(inactive_.begin(), inactive_.end(),
                                              [](const Ref<T>& r) { return bool(r); }));
    }
    // Every object of this pool: handed out plus kept.
    int countAll() const { return countActive() + countInactive(); }

    // Discards every kept object and forgets the handed-out ones (giving one back
    // later makes it part of the pool again).
    void clear() {
        std::vector<Ref<T>> kept;
        kept.swap(inactive_);
        for (const Ref<T>& r : kept) {
            if (T* object = r.get()) {
                hooks_.onDiscard(*object);
            }
        }
        active_.clear();
    }

  private:
    void fillDefaults() {
        if (!hooks_.onCreate) {
            hooks_.onCreate = [world = world_, templ = template_,
                               parent = settings_.parent]() -> T* {
                const T* t = templ.get();
                if (t == nullptr) {
                    return nullptr;
                }
                SceneObject* under = parent.get();
                SceneObject& copy =
                    world->instantiate(t->object(), under ? &under->transform() : nullptr);
                return copy.template getComponent<T>();
            };
        }
        if (!hooks_.onTake) {
            hooks_.onTake = [](T& t) { t.object().setActive(true); };
        }
        if (!hooks_.onReturn) {
            hooks_.onReturn = [](T& t) { t.object().setActive(false); };
        }
        if (!hooks_.onDiscard) {
            hooks_.onDiscard = [](T& t) { t.world().destroy(t.object()); };
        }
    }

    // The most recently returned object still alive, taken off the kept list.
    T* popInactive() {
        while (!inactive_.empty()) {
            T* object = inactive_.back().get();
            inactive_.pop_back();
            if (object != nullptr) {
                return object;
            }
        }
        return nullptr;
    }

    World* world_;
    std::string name_;  // the template's name, for log lines
    Ref<T> template_;
    PoolSettings settings_;
    PoolHooks<T> hooks_;
    std::vector<Ref<T>> active_;
    std::vector<Ref<T>> inactive_;
};

}  // namespace engine
