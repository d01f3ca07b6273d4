// FollowCamera: keeps its object (the level's camera) at a fixed offset from a
// target, easing after it so the view glides rather than jerks; it starts on the
// target at once.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class FollowCamera final : public engine::Component {
    ENGINE_COMPONENT(FollowCamera)

  public:
    engine::Ref<engine::SceneObject> target;  // followed
    engine::Vec3 offset{0.0f, 12.0f, -8.0f};  // from the target
    float sharpness = 8.0f;  // how fast it closes the gap, per second; 0 sticks at once

    // Fields of scene files: target, offset, sharpness.
    static void describe(engine::FieldTable<FollowCamera>& f) {
        f.field("target", &FollowCamera::target);
        f.field("offset", &FollowCamera::offset);
        f.field("sharpness", &FollowCamera::sharpness);
    }

  protected:
    void onFirstFrame() override;
    void onAfterFrame() override;
};

}  // namespace game
