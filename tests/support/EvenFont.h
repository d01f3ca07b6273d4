// EvenFont: font metrics whose every character is 6 pixels wide on a 12-pixel line
// at a pixel size of 10, so a text at size 10 takes 6 units a character and 12 a
// line, and layouts can be checked by hand.
#pragma once

#include "engine/render/FontMetrics.h"

namespace test {

inline engine::FontMetrics evenFont() {
    engine::FontMetrics font;
    font.pixelSize = 10;
    font.lineHeight = 12;
    font.advances.fill(6);
    return font;
}

}  // namespace test
