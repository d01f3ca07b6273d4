// EngineObject: the base of everything a world owns and hands out handles to
// (scene objects and components).
#pragma once

#include <cstdint>

#include "engine/scene/Handle.h"

namespace engine {

class World;
enum class EventHearing : uint8_t;  // engine/core/Event.h

class EngineObject {
  public:
    EngineObject() = default;
    // A copy is a new object: it gets its own handle when the world registers it.
    EngineObject(const EngineObject&) {}
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() = default;

    // This object's generational handle (unset until a world registers it).
    Handle handle() const { return handle_; }
    // The world that owns this object.
    World& world() const { return *world_; }
    // True once destruction was requested; the object lives until the end of the frame.
    bool isDestroyPending() const { return destroyPending_; }
    // Whether the object `handle` names hears a raise now (Event): alive, and of the
    // running world when one runs.
    static EventHearing eventHearing(Handle handle);

  private:
    friend class World;
    World* world_ = nullptr;
    Handle handle_;
    bool destroyPending_ = false;
};

}  // namespace engine
