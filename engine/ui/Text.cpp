/*
 * Checks a text's sizes, measures its layout and adds it to the draw list. A font size that is not
 * positive is refused when set from code and replaced by the default when it comes from a file.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Text::setFontSize(float size) {
    if (!(size > 0.0f)) {
        world().log().error("Text.fontSize " + std::to_string(size) + " is not positive; kept " +
                                std::to_string(fontSize_),
                            object().name());
        return;
    }
    fontSize_ = size;
}

void Text::setFit(const TextFit& fit) {
    autoSize_ = fit.autoSize;
    // With 0 as the first argument NaN also reads as 0, since std::max returns the first when the
    // comparison fails.
    minFontSize_ = std::max(0.0f, fit.minSize);
    maxFontSize_ = std::max(0.0f, fit.maxSize);
    wrap_ = fit.wrap;
}

TextLayout Text::layout(const FontMetrics& font, Vec2 box) const {
    return layOutText(font, text_, fontSize_, static_cast<float>(font.pixelSize), fit(), box);
}

void Text::setCatchesPointer(bool on) {
    catchesPointer_ = on;
    markUIDirty();
}

void Text::onCreate() {
    // NaN fails the comparison too, so it also gets the default.
    if (!(fontSize_ > 0.0f)) {
        world().log().error("Text.fontSize " + std::to_string(fontSize_) +
                                " is not positive; using the default (fix the value in the file)",
                            object().name());
        fontSize_ = kDefaultFontSize;
    }
    checkFitSizes(world().log(), "Text", object().name(), minFontSize_, maxFontSize_);
}

void Text::addDrawItems(std::vector<UIDrawItem>& out, const PixelRect& rect) const {
    out.push_back({rect, {}, Ref<Text>(this), {}});
}

}  // namespace engine
