// LayerGateController2: a buff gate hidden under a cover that a number of hits
// must first shoot away. While covered (currentStepCount above 0) the face reads
// "??\n?????", the layer model and its gradient are shown, every hit counts one
// step whatever the gun's damage, and the gate refuses to be taken.
//
// Design note. Once open it is an ordinary buff gate, except that each further hit
// raises the amount by exactly 1. The optional progress slider steps 0, 1/n, 2/n
// ... 1 as the cover breaks (a 0.25 s tween per refresh) and its holder hides when
// the fill reaches 1. With isSliderActive off the holder is hidden at creation and
// stays hidden.
//
// A player who runs through a covered gate reads its kind and amount before asking
// it to deactivate; the refusal here keeps the gate on the track.
#pragma once

#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/render/Material.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/runner/gate/GateController.h"

namespace game {

class LayerGateController2 final : public GateController {
    ENGINE_COMPONENT(LayerGateController2)

  public:
    // The face text while the cover is on: amount and kind stay hidden.
    static constexpr const char* kCoveredText = "??\n?????";

    // ==== Tuning fields ====
    std::shared_ptr<engine::Material> layerMaterial;          // put on the layer model
    std::shared_ptr<engine::Material> layerGradientMaterial;  // gradient strip while covered
    engine::Ref<engine::SceneObject> layerModel;              // the layer face
    float layerStepCount = 1.0f;                              // hits the layer absorbs; at least 1
    bool isSliderActive = false;                              // whether the progress slider is used
    engine::Ref<engine::SceneObject> sliderParent;  // holder of the slider, shown and hidden whole
    engine::Ref<engine::Image> slider;  // its fill amount shows progress through the layer

    // ==== Run-time state ====
    float currentStepCount = 0.0f;  // hits still needed; above 0 means covered

    // Fields of scene files: the base gate's, then the tuning fields above.
    static void describe(engine::FieldTable<LayerGateController2>& f);

    // The timed raise of the base gate stays callable on this gate.
    using GateController::BuffGateAmount;
    // While covered: bounces and takes one step off the cover. Open: the base hit
    // with an amount of exactly 1.
    void BuffGateAmount(float amount) override;
    // Refused with a log line while covered; the base deactivation once open.
    void DeactivateGate(bool shouldShowEffects) override;

    // Tweens the slider's fill to `fillAmount` over `duration`; with
    // `shouldDeactiveWhenFull` the holder hides when the fill ends at 1.
    void SetSlider(float fillAmount, float duration, bool shouldDeactiveWhenFull);

  protected:
    // The cover's steps, then the base creation step, then the slider holder.
    void onCreate() override;
    // The slider, then "??\n?????" while covered or the base text once open.
    void AssignGateText() override;
    // The layer face while covered, else the base face of the sign.
    void AssignGateModel() override;

  private:
    // True while the cover still needs hits.
    bool IsCovered() const { return currentStepCount > 0.0f; }
};

}  // namespace game
