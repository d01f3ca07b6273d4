// LayoutScanner: finds the shown texts of the UI that do not sit well: a text
// whose lines overflow its box (its rect), or, on the screen, whose drawn lines
// overlap another shown element. Texts on world canvases (panels standing in the
// scene) are checked for overflow only: what meets them on the screen depends on
// where the camera is.
//
// Design note. "Overlap" is judged on the drawn block of lines (the widest line
// across, one line height per line), not on the text's rect, so a generous rect
// around a short label is no fault. Against other elements:
// - another shown text: the two blocks must not meet, unless both show the same
//   words (a drop shadow or an outline is part of its text);
// - an opaque image drawn above the text (later in the draw list): it must not
//   cover any of the block;
// - an image drawn below it: the text's background is the topmost such image
//   that holds the whole block, and hides everything under it; an image between
//   the background and the text either holds the block too or stays clear of it,
//   so a label never straddles the edge of its button or of an icon beside it.
// Images that draw nothing (clear, or filled to 0) are not elements; see-through
// ones (a shade over the screen) hide nothing, so they count only from below.
// Blocks may meet by kToleranceUnits canvas units before it counts, which keeps
// rounding and a touching edge out of the list.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GlyphWriter;
class World;
}  // namespace engine

namespace app {

// One text that does not sit well.
struct LayoutProblem {
    std::string path;  // the text's object path
    std::string what;  // what is wrong, in canvas units
};

class LayoutScanner {
  public:
    static constexpr float kToleranceUnits = 2.0f;  // canvas units blocks may meet by

    // Measures with the faces of `glyphs`, which must outlive the scanner.
    explicit LayoutScanner(const engine::GlyphWriter& glyphs) : glyphs_(glyphs) {}

    // Lays the world's canvases out now and lists their problems, in draw order;
    // `measured`, when given, is increased by the shown texts measured.
    std::vector<LayoutProblem> scan(engine::World& world, int* measured = nullptr) const;

  private:
    const engine::GlyphWriter& glyphs_;
};

}  // namespace app
