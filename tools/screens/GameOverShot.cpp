// holster_gameover_shot: the picture of the game-over panel for `make screenshots`.
// No run of the main mode fails (only the merge runner's player does), so no
// session script can reach the panel; this plays Level 1 from its start panel for
// a few seconds the way the scripts do, ends the run through the game
// controller's GameOver and draws the panel off-screen into a PNG.
//
//     holster_gameover_shot build/screenshots/7_game_over.png
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/gl/OpenGLRenderer.h"
#include "engine/gl/PngWriter.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/script/HeadlessGame.h"
#include "engine/script/ScriptSession.h"
#include "engine/window/Window.h"
#include "game/core/GameController.h"
#include "game/modes/GameModes.h"

namespace {

// Level 1 from its start panel, three seconds into the run.
constexpr const char* kRunScript =
    "load \"Level 1\"\n"
    "frames 1\n"
    "tap \"Canvas/Start Panel/Start Area\"\n"
    "seconds 3\n";

// Frames drawn after the run ends, so the panel stands as a player sees it.
constexpr int kFramesAfter = 30;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: holster_gameover_shot OUT.png\n");
        return 2;
    }
    std::string problem;
    engine::Window::Options options;
    options.hidden = true;
    std::unique_ptr<engine::Window> window = engine::Window::open(options, problem);
    if (!window) {
        std::fprintf(stderr, "holster_gameover_shot: %s\n", problem.c_str());
        return 1;
    }
    const game::GameMode& mode = game::GameModes::main();
    engine::HeadlessGame game(
        {HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed, false, mode.buildList},
        mode.registerTypes);
    engine::World& world = game.world();
    window->resizeScreen(world);
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    engine::ScriptSession session(world, std::cout, game.firstScene());
    if (std::optional<engine::ScriptProblem> failed = session.run(kRunScript, "game over run")) {
        return 1;
    }
    game::GameController* controller = game::GameController::instance.get();
    if (controller == nullptr) {
        std::fprintf(stderr, "holster_gameover_shot: Level 1 has no game controller\n");
        return 1;
    }
    controller->GameOver();
    for (int i = 0; i < kFramesAfter; ++i) {
        world.runFrame();
    }
    engine::Screen& screen = engine::Screen::of(world);
    problem = engine::PngWriter::write(argv[1], screen.width(), screen.height(),
                                       renderer.readPixels(world));
    if (!problem.empty()) {
        std::fprintf(stderr, "holster_gameover_shot: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
