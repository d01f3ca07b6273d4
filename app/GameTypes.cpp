#include "app/GameTypes.h"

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
#include "game/GameTypes.h"

namespace app {

void registerGameTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets) {
    // ---- Engine: drawing, physics, UI, sound, animation, splines ----
    engine::addRenderTypes(components, assets);
    engine::addPhysicsTypes(components);
    engine::addUITypes(components);
    components.add<engine::AudioSource>();
    assets.add<engine::AudioClip>();
    components.add<engine::Animator>();
    assets.add<engine::AnimatorController>();
    components.add<engine::SplinePath>();
    components.add<engine::SplineFollower>();

    // ---- Game ----
    game::registerCoreTypes(components, assets);
}

}  // namespace app
