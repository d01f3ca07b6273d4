#include "engine/ui/TextPlacement.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

// The rect is in pixels on a screen canvas, so it is measured in canvas units
// (divided by the canvas scale) and the layout is drawn at that scale again.
TextPlacement placeText(const Text& text, const FontMetrics& font, const UIDrawItem& item) {
    const Canvas* canvas =
        item.canvas ? item.canvas.get() : text.object().getComponentInParent<Canvas>();
    TextPlacement p;
    p.pixelsPerUnit = canvas != nullptr ? canvas->scale() : 1.0f;
    const PixelRect& r = item.rect;
    p.layout = text.layout(font, {r.width / p.pixelsPerUnit, r.height / p.pixelsPerUnit});
    float width = p.layout.width * p.pixelsPerUnit;
    float block = p.layout.height * p.pixelsPerUnit;
    float share = static_cast<float>(static_cast<int>(text.alignment())) * 0.5f;
    p.anchor.x = r.x + r.width * share;
    switch (text.verticalAlignment()) {
        case VerticalAlignment::Top:
            p.anchor.y = r.y + r.height;
            break;
        case VerticalAlignment::Middle:
            p.anchor.y = r.y + (r.height + block) * 0.5f;
            break;
        case VerticalAlignment::Bottom:
            p.anchor.y = r.y + block;
            break;
    }
    p.block = {p.anchor.x - width * share, p.anchor.y - block, width, block};
    return p;
}

}  // namespace engine
