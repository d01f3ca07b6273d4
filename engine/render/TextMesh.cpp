/*
 * Holds a world text's settings and measures it on demand, while enabling and disabling move it in
 * and out of the render list.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/render/RenderList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void TextMesh::setFit(const TextFit& fit) {
    autoSize_ = fit.autoSize;
    minFontSize_ = std::max(0.0f, fit.minSize);
    maxFontSize_ = std::max(0.0f, fit.maxSize);
    wrap_ = fit.wrap;
}

TextLayout TextMesh::layout(const FontMetrics& font) const {
    // Passing the font's line height as the base makes size_ a line height: 0.5 with 40-pixel
    // lines gives a scale of 0.0125.
    return layOutText(font, text_, size_, static_cast<float>(font.lineHeight), fit(), boxSize_);
}

void TextMesh::onCreate() {
    // describe binds the fields directly, past the clamping in setBoxSize, so negative sides are
    // caught here.
    if (boxSize_.x < 0.0f || boxSize_.y < 0.0f) {
        world().log().error("TextMesh.boxSize has a side below 0; read as 0 (unbounded)",
                            object().name());
        boxSize_ = {std::max(0.0f, boxSize_.x), std::max(0.0f, boxSize_.y)};
    }
    checkFitSizes(world().log(), "TextMesh", object().name(), minFontSize_, maxFontSize_);
}

void TextMesh::onEnable() {
    RenderList::of(world()).add(*this, renderSlot_);
}

void TextMesh::onDisable() {
    RenderList::remove(world(), *this, renderSlot_);
}

}  // namespace engine
