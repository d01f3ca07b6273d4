// The world's component registry: the assets module hands the scene layer's
// World the one operation it needs from it, rewriting the Refs of a clone.
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
void remapWithRegistry(const ComponentRegistry& registry, Component& component,
                       const std::vector<std::pair<Handle, Handle>>& remap) {
    registry.remapReferences(component, remap);
}
}  // namespace

void World::setRegistry(const ComponentRegistry* registry) {
    registry_ = registry;
    remapReferences_ = &remapWithRegistry;
}

}  // namespace engine
