/*
 * Turns the screen's safe area from pixels into anchor fractions and sets them on its own
 * rectangle.
 */
#include "game/ui/SafeAreaFitter.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/ui/UIRect.h"

namespace game {

void SafeAreaFitter::onCreate() {
    engine::UIRect* rect = object().getComponent<engine::UIRect>();
    if (rect == nullptr) {
        world().log().error("SafeAreaFitter: no UIRect to fit; put it on a UI widget",
                            object().name());
        return;
    }
    const engine::Screen& screen = engine::Screen::of(world());
    const engine::PixelRect& safe = screen.safeArea();
    const float w = static_cast<float>(screen.width());
    const float h = static_cast<float>(screen.height());
    // On a 1000 by 2000 screen, a safe area at (0, 100) sized 1000 by 1800 gives anchors (0, 0.05)
    // and (1, 0.95).
    rect->setAnchors({safe.x / w, safe.y / h},
                     {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

}  // namespace game
