// TextFit: how a text fills its box, the settings UI texts and text meshes share:
// shrink to fit (auto-size) between a smallest and a largest size, and wrap at
// spaces within the box's width. Sizes are in the owner's own unit (a UI text's
// font size in canvas units, a text mesh's line height in world units).
#pragma once

#include <string_view>

namespace engine {

class Log;

struct TextFit {
    bool autoSize = false;  // shrink from maxSize down to minSize until the text fits
    float minSize = 0.0f;   // the smallest size auto-size goes to (0: half the largest)
    float maxSize = 0.0f;   // the largest size auto-size tries (0: the owner's own size)
    bool wrap = false;      // break lines at spaces to stay within the box's width
};

// Logs file values that cannot work (a size below 0, a smallest size above the
// largest) naming the component and object, and puts them right: sizes below 0
// read as 0, and a smallest size above the largest takes the largest.
void checkFitSizes(Log& log, std::string_view component, std::string_view object, float& minSize,
                   float& maxSize);

}  // namespace engine
