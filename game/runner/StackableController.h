// StackableController: a counter on the track that fills by the damage of each
// gun hit (the guns always give 1) up to maxStackCount, shown by a slider and a
// number. A full counter ignores further hits; the last step may pass the maximum
// by part of one step.
//
// Design note: the number reads as the count out of the maximum ("0/5" ... "5/5"),
// written from the first frame on. A bare count beside the numbered blocks read as
// a block worn down to 0 that failed to shrink away; with its maximum it reads as a
// crate to fill, and a standing crate never shows a bare "0".
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec3.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/runner/interfaces/IStackable.h"

namespace game {

class StackableController final : public engine::Component, public IStackable {
    ENGINE_COMPONENT(StackableController)

  public:
    // Seconds of the slider tween of one hit.
    static constexpr float kSliderDuration = 0.25f;
    // Seconds of one bounce.
    static constexpr float kBounceDuration = 0.2f;
    // Scale factor at the top of a bounce.
    static constexpr float kBounceFactor = 1.1f;

    // ==== Tuning fields ====
    bool isSliderActive = false;                    // the slider is used
    bool isTextActive = false;                      // the number is used
    float maxStackCount = 0.0f;                     // count at which the counter is full
    float currentStackCount = 0.0f;                 // current count (editor start value)
    engine::Ref<engine::SceneObject> sliderParent;  // holder of the slider
    engine::Ref<engine::SceneObject> textParent;    // holder of the number
    engine::Ref<engine::Image> slider;              // fill amount 0 to 1
    engine::Ref<engine::TextMesh> text;             // the number

    // Fields of scene files, named as the members above.
    static void describe(engine::FieldTable<StackableController>& f);

    // ==== IStackable ====
    // Fills by damageAmount, bounces and refreshes the slider and the number.
    void Stack(float damageAmount) override;
    // Tweens the slider's fill; see IStackable.
    void SetSlider(float fillAmount, float duration, bool shouldDeactiveWhenFull) override;
    // Shows `amount` out of maxStackCount in the compact number form ("2.5/5").
    void SetText(float amount) override;
    // Bounces the counter from its start scale.
    void Bounce() override;

  protected:
    void onFirstFrame() override;

  private:
    engine::Vec3 startScale;  // local scale on the first frame; bounces return to it
};

}  // namespace game
