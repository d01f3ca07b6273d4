// addPhysicsTypes: registers the physics components so scene files can name them:
//
//     addPhysicsTypes(components);   // once at start-up
//
// Components: BoxCollider (center, size, isTrigger), PhysicsBody (mass, useGravity,
// isKinematic, freezePositionX/Y/Z, freezeRotationX/Y/Z).
#pragma once

namespace engine {

class ComponentRegistry;

// Adds every type listed above to the registry.
void addPhysicsTypes(ComponentRegistry& components);

}  // namespace engine
