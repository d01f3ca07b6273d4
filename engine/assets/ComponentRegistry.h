// PLACEHOLDER until the component registry lands (replace this whole file).
#pragma once
#include <utility>
#include <vector>
#include "engine/scene/Handle.h"
namespace engine {
class Component;
class ComponentRegistry {
public:
    void remapReferences(Component&, const std::vector<std::pair<Handle, Handle>>&) const {}
};
}  // namespace engine
