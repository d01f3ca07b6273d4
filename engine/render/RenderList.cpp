/*
 * Adding a list happens only through of; find adds none, so leaving a world without one creates
 * nothing.
 */
#include "engine/render/RenderList.h"

#include "engine/scene/World.h"

namespace engine {

RenderList& RenderList::of(World& world) {
    if (RenderList* list = find(world)) {
        return *list;
    }
    return world.addSystem<RenderList>();
}

RenderList* RenderList::find(World& world) {
    return world.system<RenderList>();
}

}  // namespace engine
