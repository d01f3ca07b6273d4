// PngWriter: saves RGBA pixels (rows bottom-up, as the renderer reads them back)
// to a PNG file, for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
  public:
    // Writes `rgba` (width x height, rows bottom-up) to `path`; the problem, or "" on success.
    static std::string write(const std::string& path, int width, int height,
                             const std::vector<uint8_t>& rgba);
};

}  // namespace engine
