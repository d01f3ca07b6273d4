/*
 * Fills the two registries it is handed with engine types, the render, physics and UI groups
 * through their own add functions and the sound, animation and spline types one by one.
 */
#include "game/modes/EngineTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/UITypes.h"

namespace game {

void registerEngineTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets) {
    engine::addRenderTypes(components, assets);
    engine::addPhysicsTypes(components);
    engine::addUITypes(components);
    // Components and the assets they work with go into different registries, so sound and
    // animation each need an entry in both.
    components.add<engine::AudioSource>();
    assets.add<engine::AudioClip>();
    components.add<engine::Animator>();
    assets.add<engine::AnimatorController>();
    components.add<engine::SplinePath>();
    components.add<engine::SplineFollower>();
}

}  // namespace game
