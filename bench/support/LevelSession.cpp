/*
 * Plays one session script in a headless game and calls the caller's watch around each steady
 * frame. The script is read first, so an unreadable file returns before a game is built. The frame
 * callbacks are installed before the run; they add the coin copies once pickups exist, decide
 * whether a frame is steady and count it.
 */
#include "bench/support/LevelSession.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "app/GameTypes.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/script/HeadlessGame.h"
#include "game/runner/MoneyCollectableController.h"

namespace bench {

namespace {

// Copies stand in rows of this many, this far apart, starting this far to the side.
constexpr int kCopiesPerRow = 10;
constexpr float kCopySpacing = 0.6f;
constexpr float kCopiesSideOffset = 2.5f;

// Depth-first; the walk stops at a pickup, so anything nested under it is not listed separately.
void collectPickups(engine::Transform& node, std::vector<engine::SceneObject*>& out) {
    if (node.object().getComponent<game::MoneyCollectableController>() != nullptr) {
        out.push_back(&node.object());
        return;
    }
    for (engine::Transform* child : node.children()) {
        collectPickups(*child, out);
    }
}

// Copies every pickup of the level; false while the level has none yet.
bool crowdCoins(engine::World& world, int times) {
    // The list is complete before the first copy is made, so copies are never copied themselves
    // and no child list changes while it is walked.
    std::vector<engine::SceneObject*> pickups;
    for (engine::Transform* root : world.rootTransforms()) {
        collectPickups(*root, pickups);
    }
    for (engine::SceneObject* pickup : pickups) {
        engine::Transform& original = pickup->transform();
        // The original counts as one, so times = 100 adds 99 copies.
        for (int k = 1; k < times; ++k) {
            engine::SceneObject& copy = world.instantiate(*pickup, original.parent());
            const engine::Vec3 at = original.localPosition();
            // For k = 23 the copy stands in column 3 of row 2: x + 2.5 + 1.8 and z + 1.2.
            copy.transform().setLocalPosition(
                {at.x + kCopiesSideOffset + kCopySpacing * static_cast<float>(k % kCopiesPerRow),
                 at.y, at.z + kCopySpacing * static_cast<float>(k / kCopiesPerRow)});
        }
    }
    return !pickups.empty();
}

// The script's text; without its expect lines when `keepExpects` is false.
std::string scriptText(const std::string& path, bool keepExpects, std::string& problem) {
    std::ifstream in(path);
    if (!in) {
        problem = path + ": cannot be read";
        return {};
    }
    std::ostringstream text;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t first = line.find_first_not_of(" \t");
        const bool expect = first != std::string::npos && line.compare(first, 6, "expect") == 0;
        // A dropped line leaves an empty one, so later lines keep their line numbers.
        text << (expect && !keepExpects ? "" : line) << '\n';
    }
    return text.str();
}

}  // namespace

LevelSessionResult playLevelSession(const LevelSession& session,
                                    const engine::ScriptSession::FrameWatch& steady) {
    LevelSessionResult result;
    const std::string source = scriptText(session.script, session.coinsTimes <= 1, result.problem);
    if (!result.problem.empty()) {
        return result;
    }
    engine::HeadlessGame game({HOLSTER_SOURCE_DIR "/assets", "", engine::Random::kDefaultSeed},
                              app::registerGameTypes);
    engine::World& world = game.world();
    world.log().setStderr(false);
    std::ostringstream out;
    engine::ScriptSession script(world, out, game.firstScene());
    // With nothing to copy this starts true and crowdCoins is never called; otherwise each frame
    // tries again until pickups are found, then stops, or the copies would multiply.
    bool crowded = session.coinsTimes <= 1;
    bool inSteadyFrame = false;
    script.watchFrames({[&] {
                            if (!crowded) {
                                crowded = crowdCoins(world, session.coinsTimes);
                            }
                            // Decided once before the frame and reused after it, so before and
                            // after stay paired even when the frame itself crosses the threshold.
                            // Copying is done by now and falls outside the watch.
                            inSteadyFrame = world.time().unscaledTime() >= session.skipSeconds;
                            if (inSteadyFrame && steady.before) {
                                steady.before();
                            }
                        },
                        [&] {
                            if (inSteadyFrame) {
                                ++result.steadyFrames;
                                if (steady.after) {
                                    steady.after();
                                }
                            }
                        }});
    // A failed run still returns the steady frames and game time reached so far, beside the
    // problem.
    if (auto problem = script.run(source, session.script)) {
        result.problem = problem->message();
    }
    result.gameSeconds = world.time().time();
    return result;
}

std::string levelScript(int level) {
    return HOLSTER_SOURCE_DIR "/assets/scripts/level" + std::to_string(level) + ".script";
}

}  // namespace bench
