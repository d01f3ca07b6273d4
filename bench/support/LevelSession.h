// LevelSession: a shipped session script played headless the way
// `holster --script` and the level benchmarks play it, with a watch on its
// steady frames (every frame after the first game seconds, once the level has
// settled), so a benchmark can count what those frames cost.
//
// The crowded variant copies every coin pickup of the level `coinsTimes` times
// over (the copies stand in a grid beside the original, off the runner's lanes,
// so they spin for the whole run) once the level's pickups exist. More coins pay
// more money, so that variant leaves the script's expect lines out.
#pragma once

#include <string>

#include "engine/script/ScriptSession.h"

namespace bench {

struct LevelSession {
    std::string script;        // path of the session script
    int coinsTimes = 1;        // every coin pickup this many times over (1: as shipped)
    double skipSeconds = 1.0;  // game seconds played before the steady frames
};

// What a played session reports.
struct LevelSessionResult {
    std::string problem;     // why the session stopped early, or ""
    long steadyFrames = 0;   // frames the watch saw
    double gameSeconds = 0;  // game time at the end
};

// Plays `session` from the build list's first scene; `steady` brackets each steady frame.
LevelSessionResult playLevelSession(const LevelSession& session,
                                    const engine::ScriptSession::FrameWatch& steady);

// The shipped levels' session scripts, in level order (assets/scripts/levelN.script).
std::string levelScript(int level);

}  // namespace bench
