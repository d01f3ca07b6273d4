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
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UIRect.h"
#include "game/GameTypes.h"

namespace app {

void registerGameTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets) {
    // ---- Engine: drawing, physics, UI, sound, animation, splines ----
    engine::addRenderTypes(components, assets);
    engine::addPhysicsTypes(components);
    components.add<engine::Canvas>();
    components.add<engine::UIRect>();
    components.add<engine::Image>();
    components.add<engine::Text>();
    components.add<engine::Button>();
    components.add<engine::EventTrigger>();
    components.add<engine::TextInput>();
    components.add<engine::Joystick>();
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
