// Renders "Level 1" from the shipped files under a virtual display and checks that
// its panels are drawn: the start panel's prompt and the level title show in
// their own colour inside their rects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/GameTypes.h"
#include "engine/script/HeadlessGame.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/gl/RenderRig.h"

namespace {

// Pixels inside `rect` within 12 of `color` on every channel.
int pixelsOfColor(const test::Frame& frame, const engine::PixelRect& rect, engine::Color color) {
    // Channels from 0 to 1 become 0 to 255, cut to whole numbers: 0.5 gives 127, so 115 to 139
    // pass.
    int target[3] = {static_cast<int>(color.r * 255), static_cast<int>(color.g * 255),
                     static_cast<int>(color.b * 255)};
    int n = 0;
    // Both loops are clipped to the frame, so a rect that hangs over its edge reads no pixel
    // outside it.
    for (int y = std::max(0, static_cast<int>(rect.y));
         y < std::min(frame.height, static_cast<int>(rect.y + rect.height)); ++y) {
        for (int x = std::max(0, static_cast<int>(rect.x));
             x < std::min(frame.width, static_cast<int>(rect.x + rect.width)); ++x) {
            std::array<int, 3> p = frame.at(x, y);
            bool near = true;
            for (int c = 0; c < 3; ++c) {
                near = near && std::abs(p[static_cast<std::size_t>(c)] - target[c]) <= 12;
            }
            n += near ? 1 : 0;
        }
    }
    return n;
}

TEST(ScreenshotLevelTest, LevelOneDrawsItsPanels) {
    test::RenderRig rig(540, 960);
    // A machine without a virtual display skips the test; a display that runs but gives no window
    // fails it.
    if (!rig.display.running()) {
        GTEST_SKIP() << rig.display.problem();
    }
    ASSERT_TRUE(rig.window) << "window on the virtual display: " << rig.problem;
    engine::HeadlessGame game({HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed},
                              app::registerGameTypes);
    engine::World& world = game.world();
    world.log().setStderr(false);
    // Gives the world the window's size before the scene loads, so the rects in the draw list can
    // be used as pixel positions in the frame.
    rig.window->resizeScreen(world);
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    ASSERT_TRUE(world.loadSceneNow("Level 1"));
    test::Frame frame = rig.render(world, renderer, 30);

    for (const std::string wanted : {"TAP TO START", "Level 1"}) {
        const engine::UIDrawItem* found = nullptr;
        for (const engine::UIDrawItem& item : engine::UISystem::of(world).drawList()) {
            // Keeps the last match when several items hold the same words.
            found = item.text && item.text->text() == wanted ? &item : found;
        }
        ASSERT_NE(found, nullptr) << "no text \"" << wanted << "\" in the draw list";
        // A count, not an exact picture: smoothed glyph edges blend with the background and can
        // fall outside the tolerance, but 150 matching pixels need real strokes.
        EXPECT_GT(pixelsOfColor(frame, found->rect, found->text->color()), 150)
            << "\"" << wanted << "\" is not drawn in its rect";
    }
}

}  // namespace
