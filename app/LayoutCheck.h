// LayoutCheck: `holster --check-layout`. Loads every scene of the build list,
// shows each of its panels in turn, lays the UI out at the phone's screen size and
// at half of it, and lists every shown text that overflows its box or overlaps
// another shown element (LayoutScanner), naming the scene, the panel and the
// text's object path.
//
// Design note. A scene is loaded once and its panels are shown one after another
// through the panel manager, as the game's own buttons show them (each closes the
// one before). Every panel then plays kSettleFrames frames at a time scale of 1,
// so pop-ins and count-ups have ended before it is measured; the pause and
// settings panels stop game time, so the scale is put back before the next panel.
// A scene without a panel manager (the loading screen) is measured as it loads,
// before its first frame can move on to the next scene. The same fault at both
// sizes is one line naming both.
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/LayoutScanner.h"

namespace engine {
class GlyphWriter;
class World;
}  // namespace engine

namespace app {

class LayoutCheck {
  public:
    // A screen size the UI is laid out at, in pixels.
    struct ScreenSize {
        int width = 0, height = 0;
    };
    static constexpr std::array<ScreenSize, 2> kSizes{{{1080, 1920}, {540, 960}}};
    static constexpr int kSettleFrames = 90;  // 1.5 s on the fixed-step clock

    // Measures with `glyphs`; writes the list to `out`. Both must outlive the check.
    LayoutCheck(const engine::GlyphWriter& glyphs, std::ostream& out)
        : scanner_(glyphs), out_(out) {}

    // Checks every scene of `world`'s build list; returns the number of lines listed.
    int run(engine::World& world);

  private:
    int checkScene(engine::World& world, const std::string& scene);
    int report(engine::World& world, const std::string& scene, const std::string& panel);

    LayoutScanner scanner_;
    std::ostream& out_;
    int panels_ = 0;  // panels shown so far (a scene without panels counts one)
    int texts_ = 0;   // shown texts measured so far, at every size
};

// Runs the check on `world` with the shipped font faces: exit status 0 when it
// lists nothing, 1 when it lists something or cannot measure.
int checkLayout(engine::World& world, std::ostream& out);

}  // namespace app
