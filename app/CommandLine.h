// CommandLine: the options of `holster`, read from its arguments.
//
// Design note. Every value is checked here, before anything is opened: whole
// numbers are digits only and in range (a sign, a space or an overflow is refused,
// never wrapped), a mode or a safe area that cannot be read is refused, and so are
// options that contradict each other. A refusal is one line for the player;
// main prints it and exits with status 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Random.h"
#include "engine/screen/Screen.h"
#include "game/modes/GameModes.h"

namespace app {

struct CommandLine {
    const game::GameMode* mode = &game::GameModes::main();
    bool modeGiven = false;  // --mode named the mode (else window play takes the stored choice)
    std::string assets;      // empty: the project's assets folder
    std::string scene;       // empty: the first scene of the build list
    std::string settings;    // empty: in memory with --script, else the mode's file
    std::string script;      // empty: no session script
    std::string analytics;   // empty: the player's data directory
    uint64_t seed = engine::Random::kDefaultSeed;
    std::string screenshot;  // PNG to write after --frames frames (default 1)
    bool headless = false;
    bool checkLayout = false;
    bool help = false;  // --help: print usage() and exit
    std::optional<long long> frames;
    std::optional<engine::PixelRect> safeArea;  // --safe-area: the developer's notch

    // Most frames `--frames` plays, as many as one `frames` command of a script.
    static const long long kMaxFrames;

    // Reads `argv[1..argc)` into `out`; false with `problem` set (one line, without
    // the program's name) when the arguments cannot be understood.
    static bool parse(int argc, const char* const* argv, CommandLine& out, std::string& problem);
    // The text --help prints.
    static std::string usage();
};

}  // namespace app
