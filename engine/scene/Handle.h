// Handle: a generational id naming a scene object or component of one world.
//
// Design note. Game code never keeps raw pointers to scene objects or components
// across frames; it keeps handles. A handle holds the slot index and generation of
// its target plus the index and generation of the world it lives in. When the
// target is destroyed its slot's generation moves on, so every old handle resolves
// to null instead of dangling; when a world is torn down its generation moves on
// too, so handles kept in static fields (scene singletons, event subscriptions)
// stay safe across worlds in tests.
#pragma once

#include "engine/core/Handle.h"

namespace engine {

class EngineObject;

// The object a handle names, or null when it is gone (or never was).
EngineObject* resolveHandle(Handle handle);
// False when a world is running a call (World::running()) and `handle` names an
// object of another world.
bool isOfRunningWorld(Handle handle);

}  // namespace engine
