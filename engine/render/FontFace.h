// FontFace: which of the renderer's typefaces a text is drawn in. In files, its
// integer value.
#pragma once

#include <cstdint>

namespace engine {

enum class FontFace : uint8_t {
    Regular = 0,  // the default face, for running text and labels
    Display = 1,  // a rounded face for titles and numbers
};

// How many faces there are.
inline constexpr int kFontFaceCount = 2;

}  // namespace engine
