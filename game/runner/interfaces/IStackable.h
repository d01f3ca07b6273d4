// IStackable: a track counter that thrown guns fill, one step per hit, up to a
// maximum, shown by a slider and a number.
#pragma once

namespace game {

class IStackable {
  public:
    virtual ~IStackable() = default;

    // Fills the counter by `damageAmount`; a full counter ignores the hit.
    virtual void Stack(float damageAmount) = 0;
    // Tweens the slider to `fillAmount` over `duration`; with shouldDeactiveWhenFull
    // the slider's holder hides once the fill ends at exactly 1.
    virtual void SetSlider(float fillAmount, float duration, bool shouldDeactiveWhenFull) = 0;
    // Shows `amount` as the counter's number.
    virtual void SetText(float amount) = 0;
    // A short bounce of the counter from its start scale.
    virtual void Bounce() = 0;

  protected:
    IStackable() = default;
    IStackable(const IStackable&) = default;
    IStackable& operator=(const IStackable&) = default;
};

}  // namespace game
