/*
 * Registers the two physics component types with the registry it is given, which must outlive the
 * call.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

void addPhysicsTypes(ComponentRegistry& components) {
    components.add<BoxCollider>();
    components.add<PhysicsBody>();
}

}  // namespace engine
