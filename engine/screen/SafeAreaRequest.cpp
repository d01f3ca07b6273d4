/*
 * Turns a developer's "X,Y,W,H" text into a pixel rectangle, then checks that rectangle against a
 * real screen size. Parsing splits at commas, converts each part strictly and writes a message to
 * `problem` only on failure. The fit check relies on parsing having refused minus signs, since it
 * looks at the right and top edges alone.
 */
#include "engine/screen/SafeAreaRequest.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace engine {

namespace {

// The whole number `part` writes, or nothing (signs, spaces and fractions included).
std::optional<long long> wholeNumber(std::string_view part) {
    long long n = 0;
    const char* end = part.data() + part.size();
    // from_chars skips no spaces and takes no plus sign; it stops at the first foreign character,
    // so "12.5" leaves `stop` at the dot and is refused. Overflow comes back through `error`.
    auto [stop, error] = std::from_chars(part.data(), end, n);
    if (part.empty() || part.front() == '-' || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return n;
}

// How a rectangle is shown back in a message: "X,Y,W,H".
std::string written(const PixelRect& r) {
    auto whole = [](float v) { return std::to_string(static_cast<long long>(v)); };
    return whole(r.x) + "," + whole(r.y) + "," + whole(r.width) + "," + whole(r.height);
}

}  // namespace

std::optional<PixelRect> SafeAreaRequest::parse(std::string_view text, std::string& problem) {
    std::vector<std::optional<long long>> numbers;
    for (std::size_t start = 0;;) {
        std::size_t comma = text.find(',', start);
        // On the last part `comma` is npos, and substr cuts the oversized count at the end of the
        // text. A trailing comma yields an empty part, which counts as malformed.
        numbers.push_back(wholeNumber(text.substr(start, comma - start)));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    bool wellFormed = numbers.size() == 4 &&
                      std::all_of(numbers.begin(), numbers.end(), [](auto& n) { return n; });
    if (!wellFormed) {
        problem = "needs four whole numbers of pixels X,Y,W,H (such as 0,0,1080,1800), got '" +
                  std::string(text) + "'";
        return std::nullopt;
    }
    if (*numbers[2] == 0 || *numbers[3] == 0) {
        problem = "needs a width and height above 0, got '" + std::string(text) + "'";
        return std::nullopt;
    }
    return PixelRect{static_cast<float>(*numbers[0]), static_cast<float>(*numbers[1]),
                     static_cast<float>(*numbers[2]), static_cast<float>(*numbers[3])};
}

bool SafeAreaRequest::fits(const PixelRect& area, int width, int height, std::string& problem) {
    // Touching the edge fits: 0,120,1080,1800 reaches exactly 1920 on a 1080 x 1920 screen.
    if (area.x + area.width <= static_cast<float>(width) &&
        area.y + area.height <= static_cast<float>(height)) {
        return true;
    }
    problem = written(area) + " does not fit the " + std::to_string(width) + " x " +
              std::to_string(height) + " screen of this run";
    return false;
}

}  // namespace engine
