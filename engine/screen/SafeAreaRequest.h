// SafeAreaRequest: reads a safe area written as "X,Y,W,H" (pixels, origin at the
// bottom-left corner), the way a developer asks for one on the desktop.
//
// Design note. Reading and fitting are two steps because the screen a run uses is
// known only after its window opened; both say what was wrong in words a
// developer can act on, and the caller names where the text came from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/screen/Screen.h"

namespace engine {

class SafeAreaRequest {
  public:
    // The rectangle `text` writes, or nothing with `problem` saying why: not four
    // whole numbers, or a width or height of 0.
    static std::optional<PixelRect> parse(std::string_view text, std::string& problem);
    // True when `area` lies inside a `width` x `height` screen; else `problem` says how not.
    static bool fits(const PixelRect& area, int width, int height, std::string& problem);
};

}  // namespace engine
