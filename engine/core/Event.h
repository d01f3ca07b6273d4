// Event<Args...>: a multicast event for the game's static On... events.
//
// Design note. Handlers are added and removed by identity: an object's member
// function (object pointer + member pointer), a free function, or an owner with a
// callable (removed with removeOwner). Raising calls a snapshot of the handler
// list taken when the raise began, in the order the handlers were added, so a
// handler that adds or removes handlers (its own included) changes only later
// raises. The list is copy-on-write: a raise shares it, and an edit during a raise
// copies it first, so a raise allocates nothing.
//
// Handlers on scene objects or components also keep their target's handle: once
// the target is destroyed the handler is skipped, never called on freed memory,
// and dropped at the next add. While a world runs a call (World::running(): its
// frame, its scene load, a component step) a raise reaches only the handlers of
// that world's objects and the handlers of no world (free functions, plain
// objects): the game's static events are shared by every world in the process,
// and two worlds side by side must not hear each other. A raise outside every
// world's calls (a test's own code) reaches every live handler.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

// What an event handler's target answers when a raise asks whether it hears it.
enum class EventHearing : uint8_t {
    Gone,        // destroyed: skip the handler, and drop it at the next add
    OtherWorld,  // alive in a world other than the running one: skip it
    Hears,
};

// A handler target's life: its handle and how to ask about it. A type takes part
// by offering handle() and a static eventHearing(Handle) (scene objects and
// components do, through EngineObject); other targets live as long as their handler.
struct EventLife {
    Handle handle;
    EventHearing (*ask)(Handle) = nullptr;

    // The target's answer now.
    EventHearing hearing() const { return ask == nullptr ? EventHearing::Hears : ask(handle); }
};

template <class... Args>
class Event {
  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds `object->method` as a handler.
    template <class C, class M>
    void add(C* object, void (M::*method)(Args...)) {
        static_assert(std::is_base_of_v<M, C>, "the method must belong to the object's class");
        Handler h;
        h.owner = object;
        std::memcpy(h.member, &method, sizeof(method));
        h.call = &callMember<C, M>;
        h.life = lifeOf(object);
        push(std::move(h));
    }
    // Removes the first handler equal to `object->method`; no-op when absent.
    template <class C, class M>
    void remove(C* object, void (M::*method)(Args...)) {
        unsigned char key[kMemberSize] = {};
        std::memcpy(key, &method, sizeof(method));
        erase([&](const Handler& h) {
            return h.owner == object && !h.function && std::memcmp(h.member, key, kMemberSize) == 0;
        });
    }
    // Adds a free function as a handler.
    void add(void (*function)(Args...)) {
        Handler h;
        h.free = function;
        h.call = &callFree;
        push(std::move(h));
    }
    // Removes the first handler equal to the free `function`.
    void remove(void (*function)(Args...)) {
        erase([&](const Handler& h) { return h.owner == nullptr && h.free == function; });
    }
    // Adds a callable owned by `owner`; remove it with removeOwner(owner).
    template <class C, class F>
    void addOwned(C* owner, F&& callable) {
        Handler h;
        h.owner = owner;
        h.function = std::make_shared<std::function<void(Args...)>>(std::forward<F>(callable));
        h.call = &callFunction;
        h.life = lifeOf(owner);
        push(std::move(h));
    }
    // Removes every handler added for `owner`, member functions and callables alike.
    void removeOwner(const void* owner) {
        while (erase([&](const Handler& h) { return h.owner == owner; })) {
        }
    }
    // Removes every handler (tests and scene teardown).
    void clear() { list_ = std::make_shared<List>(); }
    // Number of handlers now, a destroyed target's included until it is dropped.
    std::size_t size() const { return list_->size(); }

    // Calls every handler of the snapshot taken now, in order added.
    void raise(Args... args) const {
        std::shared_ptr<const List> snapshot = list_;
        for (const Handler& h : *snapshot) {
            if (h.life.hearing() != EventHearing::Hears) {
                continue;
            }
            h.call(h, args...);
        }
    }
    void operator()(Args... args) const { raise(args...); }

  private:
    static constexpr std::size_t kMemberSize = 2 * sizeof(void*);

    struct Handler {
        void* owner = nullptr;
        void (*free)(Args...) = nullptr;
        alignas(void*) unsigned char member[kMemberSize] = {};
        std::shared_ptr<std::function<void(Args...)>> function;
        void (*call)(const Handler&, Args...) = nullptr;
        EventLife life;
    };
    using List = std::vector<Handler>;

    template <class C>
    static EventLife lifeOf(C* object) {
        if constexpr (requires(Handle h) {
                          { object->handle() } -> std::convertible_to<Handle>;
                          { C::eventHearing(h) } -> std::same_as<EventHearing>;
                      }) {
            return {object->handle(), &C::eventHearing};
        } else {
            return {};
        }
    }
    template <class C, class M>
    static void callMember(const Handler& h, Args... args) {
        void (M::*method)(Args...);
        static_assert(sizeof(method) <= kMemberSize, "member pointer too large for Event storage");
        std::memcpy(&method, h.member, sizeof(method));
        (static_cast<C*>(h.owner)->*method)(args...);
    }
    static void callFree(const Handler& h, Args... args) { h.free(args...); }
    static void callFunction(const Handler& h, Args... args) { (*h.function)(args...); }

    // Copy-on-write: a raise in progress keeps its own reference to the old list.
    List& writable() {
        if (list_.use_count() > 1) {
            list_ = std::make_shared<List>(*list_);
        }
        return *list_;
    }
    // Drops the handlers of destroyed targets (a world that went, a scene that
    // unloaded) so the list does not grow with them.
    void push(Handler h) {
        List& l = writable();
        std::erase_if(l,
                      [](const Handler& old) { return old.life.hearing() == EventHearing::Gone; });
        l.push_back(std::move(h));
    }
    template <class Pred>
    bool erase(Pred pred) {
        for (std::size_t i = 0; i < list_->size(); ++i) {
            if (pred((*list_)[i])) {
                List& l = writable();
                l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace engine
