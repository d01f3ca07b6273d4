// BoxCollider: the collider component scene files name: a box in its object's
// frame (see Collider for what it does).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)

  public:
    BoxCollider() = default;
};

}  // namespace engine
