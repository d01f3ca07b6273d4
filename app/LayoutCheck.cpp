/*
 * Drives a live world through its scenes and panels and counts the problem lines it prints.
 * checkLayout builds the font measuring tools, run goes over the scenes, checkScene loads one and
 * shows its panels, and report measures what is then on the screen. A panel is measured in the
 * state the frames before it have left, so showing, settling and reporting must keep their order.
 */
#include "app/LayoutCheck.h"

#include <map>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/gl/FontAtlas.h"
#include "engine/gl/GlyphWriter.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelManager.h"

namespace app {

namespace {

std::string sizeName(const LayoutCheck::ScreenSize& size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

// ": " and the first error line captured, or "".
std::string firstError(engine::World& world) {
    for (const engine::LogEntry& e : world.log().entries()) {
        if (e.level == engine::LogLevel::Error) {
            return ": " + e.message;
        }
    }
    return "";
}

void playFrames(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
        world.runFrame();
    }
}

}  // namespace

int LayoutCheck::run(engine::World& world) {
    int listed = 0;
    std::vector<std::string> scenes = world.scenes().buildList();
    for (const std::string& scene : scenes) {
        listed += checkScene(world, scene);
    }
    out_ << "check-layout: " << listed << (listed == 1 ? " problem" : " problems") << " in "
         << scenes.size() << " scenes (" << panels_ << " panels shown, " << texts_
         << " texts measured)\n";
    return listed;
}

int LayoutCheck::checkScene(engine::World& world, const std::string& scene) {
    // The capture starts empty for each scene, so firstError cannot pick up an error from the
    // scene before.
    world.log().setCapture(true);
    world.log().clearCapture();
    if (!world.loadSceneNow(scene)) {
        out_ << scene << ": the scene does not load" << firstError(world) << "\n";
        return 1;
    }
    game::PanelManager* manager = game::PanelManager::instance.get();
    if (manager == nullptr) {
        return report(world, scene, "no panels");
    }
    playFrames(world, 2);
    int listed = 0;
    // A copy, so the loop holds even if the manager's own list changes while frames run.
    std::vector<engine::Ref<game::Panel>> panels = manager->_panels;
    for (const engine::Ref<game::Panel>& ref : panels) {
        game::Panel* panel = ref.get();
        // Frames played for an earlier panel may have destroyed this one or moved on to another
        // scene; it is then skipped and not counted.
        if (panel == nullptr || world.scenes().activeSceneName() != scene) {
            continue;
        }
        std::string name = panel->object().name();
        world.time().setTimeScale(1.0f);
        game::PanelManager::ShowPanel(panel, false, true);
        playFrames(world, kSettleFrames);
        listed += report(world, scene, name);
    }
    return listed;
}

// Lays the UI out at every size and writes one line per fault, naming the sizes
// it shows at.
int LayoutCheck::report(engine::World& world, const std::string& scene, const std::string& panel) {
    ++panels_;
    engine::Screen& screen = engine::Screen::of(world);
    int width = screen.width(), height = screen.height();
    std::map<std::pair<std::string, std::string>, std::string> seen;
    // seen is sorted by its key, so order keeps the faults as they were found.
    std::vector<std::pair<std::string, std::string>> order;
    for (const ScreenSize& size : kSizes) {
        screen.setSize(size.width, size.height);
        for (const LayoutProblem& p : scanner_.scan(world, &texts_)) {
            auto key = std::make_pair(p.path, p.what);
            // A new fault starts with an empty entry. One found at both sizes grows from "1080 x
            // 1920" to "1080 x 1920 and 540 x 960"; found twice at one size, it adds nothing.
            std::string& sizes = seen[key];
            if (sizes.empty()) {
                order.push_back(key);
                sizes = sizeName(size);
            } else if (sizes.find(sizeName(size)) == std::string::npos) {
                sizes += " and " + sizeName(size);
            }
        }
    }
    // The world plays on after this, so it gets back the size it had.
    screen.setSize(width, height);
    for (const auto& key : order) {
        out_ << scene << " / " << panel << " at " << seen[key] << ": " << key.first << ": "
             << key.second << "\n";
    }
    return static_cast<int>(order.size());
}

int checkLayout(engine::World& world, std::ostream& out) {
    engine::FontAtlas font;
    if (!font.problem().empty()) {
        out << "check-layout: cannot measure texts: " << font.problem() << "\n";
        return 1;
    }
    engine::GlyphWriter glyphs(font);
    LayoutCheck check(glyphs, out);
    // Folded to 0 or 1 because an exit status commonly keeps only its low 8 bits: 256 problems
    // would read as success.
    return check.run(world) == 0 ? 0 : 1;
}

}  // namespace app
