// TextPlacement: where a UI text's lines go on the screen: its layout in canvas
// units (wrapped and auto-sized to its rect), the pixels a canvas unit takes, the
// anchor the lines hang from and the extent of the drawn block. The renderer
// draws from it and the layout check measures from it.
#pragma once

#include "engine/math/Vec2.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/TextLayout.h"
#include "engine/screen/Screen.h"

namespace engine {

class Text;
struct UIDrawItem;

struct TextPlacement {
    TextLayout layout;           // in canvas units
    float pixelsPerUnit = 1.0f;  // the canvas scale (1 on a world canvas)
    // Across: the left, centre or right of the lines as aligned; up: the top of
    // the first line. In the item's units (pixels, or canvas units on a world canvas).
    Vec2 anchor;
    PixelRect block;  // the lines' extent, in the same units
};

// Lays `text` out in its draw item's rect with `font` and places the lines there.
TextPlacement placeText(const Text& text, const FontMetrics& font, const UIDrawItem& item);

}  // namespace engine
