// LoadState: what one load shares across the files it pulls in (a scene, its
// templates, the templates those name...), so that a refusal anywhere can undo it all.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class World;
class ComponentRegistry;

struct LoadState {
    World& world;
    const ComponentRegistry& registry;
    std::vector<std::string> files;            // files being built, outermost first
    std::vector<Ref<SceneObject>> roots;       // every template root made so far
    std::vector<std::string> cachedTemplates;  // template paths first cached by this load
};

}  // namespace engine
