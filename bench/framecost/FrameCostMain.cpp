// holster_framecost: plays a shipped session headless and counts, under
// callgrind, the instructions of its steady frames alone (every frame after the
// first game second; loading, the script's own work and the teardown fall
// outside). scripts/frame_cost.sh runs it and divides.
//
//     valgrind --tool=callgrind --collect-atstart=no
//              build/release/bench/holster_framecost [--coins-times N] SCRIPT
//
// prints the number of steady frames; callgrind's "Collected" line is their
// instructions. --coins-times 100 plays the level with every coin pickup copied
// 100 times over (bench/support/LevelSession.h).
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/LevelSession.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: holster_framecost [--coins-times N] [--skip-seconds S] [--per-frame] "
                 "SCRIPT\n"
                 "  run under: valgrind --tool=callgrind --collect-atstart=no\n"
                 "  (--per-frame: under --collect-atstart=yes, a dump per steady frame)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bench::LevelSession session;
    bool perFrame = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--coins-times" && i + 1 < argc) {
            session.coinsTimes = std::atoi(argv[++i]);
        } else if (arg == "--skip-seconds" && i + 1 < argc) {
            session.skipSeconds = std::atof(argv[++i]);
        } else if (arg == "--per-frame") {
            perFrame = true;
        } else if (!arg.empty() && arg[0] != '-' && session.script.empty()) {
            session.script = arg;
        } else {
            return usage();
        }
    }
    if (session.script.empty() || session.coinsTimes < 1) {
        return usage();
    }
    if (RUNNING_ON_VALGRIND == 0) {
        std::fprintf(stderr, "holster_framecost: not under callgrind; no instructions counted\n");
    }
    const engine::ScriptSession::FrameWatch total{[] { CALLGRIND_TOGGLE_COLLECT; },
                                                  [] { CALLGRIND_TOGGLE_COLLECT; }};
    const engine::ScriptSession::FrameWatch eachFrame{[] { CALLGRIND_ZERO_STATS; },
                                                      [] { CALLGRIND_DUMP_STATS; }};
    const bench::LevelSessionResult result =
        bench::playLevelSession(session, perFrame ? eachFrame : total);
    if (!result.problem.empty()) {
        std::fprintf(stderr, "holster_framecost: %s\n", result.problem.c_str());
        return 1;
    }
    std::printf("steady frames: %ld\n", result.steadyFrames);
    return 0;
}
