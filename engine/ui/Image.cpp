/*
 * Keeps an image's fill amount in range, whether set from code or read from a file, and adds the
 * image to the draw list.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// NaN is tested first because std::clamp would not bring it into range.
float clampedFill(float amount) {
    return std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}
}  // namespace

void Image::setFillAmount(float amount) {
    fillAmount_ = clampedFill(amount);
}

void Image::setCatchesPointer(bool on) {
    catchesPointer_ = on;
    markUIDirty();
}

void Image::onCreate() {
    // NaN never equals itself, so it is logged here too and becomes 0.
    if (clampedFill(fillAmount_) != fillAmount_) {
        world().log().error("Image.fillAmount " + std::to_string(fillAmount_) +
                                " is outside [0, 1]; clamped (fix the value in the file)",
                            object().name());
        fillAmount_ = clampedFill(fillAmount_);
    }
}

void Image::addDrawItems(std::vector<UIDrawItem>& out, const PixelRect& rect) const {
    out.push_back({rect, Ref<Image>(this), {}, {}});
}

}  // namespace engine
