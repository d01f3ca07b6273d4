/*
 * Turns the program's arguments into a filled CommandLine or a one-line refusal. parse walks the
 * arguments once: --help ends it, the two flags set a bool, and any other argument is paired with
 * the one after it and handed to readValue, which converts it by the option's name. Only after the
 * last argument does consistent look at the combination, so the order of the options does not
 * matter there. The first failure stops the walk and leaves what was read so far in out.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "engine/screen/SafeAreaRequest.h"
#include "engine/script/ScriptParser.h"

namespace app {

const long long CommandLine::kMaxFrames = engine::ScriptParser::kMaxFrames;

namespace {

// A whole number from 0 to `max`, or nothing with `problem` set: digits only, so a
// sign, a space or a value past `max` is refused, not wrapped.
std::optional<unsigned long long> wholeNumber(std::string_view option, const char* text,
                                              unsigned long long max, std::string& problem) {
    // strtoull sets errno on overflow but never clears it, so an ERANGE left by an earlier call
    // would refuse a good number.
    errno = 0;
    char* end = nullptr;
    unsigned long long n = std::strtoull(text, &end, 10);
    // strtoull itself skips leading spaces and accepts a sign, turning -1 into a huge value, so
    // the first character must be a digit. An empty text fails the same test, and 12x fails
    // because end stops at the x.
    bool digitsOnly = *text >= '0' && *text <= '9' && *end == '\0';
    // For --seed, max is the largest 64-bit value, so n > max cannot catch an overflow:
    // 18446744073709551616 comes back as 18446744073709551615, and only ERANGE tells the two
    // apart.
    if (!digitsOnly || errno == ERANGE || n > max) {
        problem = std::string(option) + " needs a whole number from 0 to " + std::to_string(max) +
                  ", got '" + text + "'";
        return std::nullopt;
    }
    return n;
}

// The options that take a value, each read into `out`; false with `problem` set.
bool readValue(std::string_view option, const char* value, CommandLine& out, std::string& problem) {
    if (option == "--mode") {
        // A failed lookup leaves out.mode null, so out.mode may be used only after parse has
        // returned true.
        out.mode = game::GameModes::find(value);
        out.modeGiven = true;
        if (out.mode == nullptr) {
            problem = "unknown mode '" + std::string(value) +
                      "'; the modes are: " + game::GameModes::names();
        }
        return out.mode != nullptr;
    }
    if (option == "--seed" || option == "--frames") {
        bool seed = option == "--seed";
        auto n = wholeNumber(option, value,
                             seed ? std::numeric_limits<uint64_t>::max()
                                  : static_cast<unsigned long long>(CommandLine::kMaxFrames),
                             problem);
        if (n && seed) {
            out.seed = *n;
        } else if (n) {
            out.frames = static_cast<long long>(*n);
        }
        return n.has_value();
    }
    if (option == "--safe-area") {
        std::string why;
        out.safeArea = engine::SafeAreaRequest::parse(value, why);
        if (!out.safeArea) {
            problem = "--safe-area " + why;
        }
        return out.safeArea.has_value();
    }
    // The remaining options keep their value as plain text and differ only in the field it goes
    // to; null means that no option has this name.
    std::string* text = option == "--screenshot"  ? &out.screenshot
                        : option == "--script"    ? &out.script
                        : option == "--assets"    ? &out.assets
                        : option == "--scene"     ? &out.scene
                        : option == "--analytics" ? &out.analytics
                        : option == "--settings"  ? &out.settings
                                                  : nullptr;
    // A mistyped flag ends here too when something follows it: --headles --seed takes --seed as
    // its value and is reported by its own name.
    if (text == nullptr) {
        problem = "unknown or incomplete option '" + std::string(option) + "' (try --help)";
        return false;
    }
    *text = value;
    return true;
}

// Options that contradict each other; false with `problem` set.
bool consistent(const CommandLine& out, std::string& problem) {
    // frames and safeArea are optionals, so --frames 0 counts as given; the text options count
    // only when they are not empty.
    if (out.checkLayout &&
        (!out.script.empty() || !out.screenshot.empty() || out.frames || out.safeArea)) {
        problem =
            "--check-layout plays the panels itself; it takes no --script, --screenshot, "
            "--frames or --safe-area";
        return false;
    }
    if (out.frames && !out.script.empty()) {
        problem = "--frames is for runs without a script; write `frames N` in the script instead";
        return false;
    }
    return true;
}

}  // namespace

bool CommandLine::parse(int argc, const char* const* argv, CommandLine& out, std::string& problem) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Returns at once, so later arguments are not read and contradictions are not looked
            // for, but a bad option before --help has already failed.
            out.help = true;
            return true;
        }
        if (arg == "--headless" || arg == "--check-layout") {
            (arg == "--headless" ? out.headless : out.checkLayout) = true;
            continue;
        }
        if (i + 1 >= argc) {
            problem = "unknown or incomplete option '" + std::string(arg) + "' (try --help)";
            return false;
        }
        if (!readValue(arg, argv[++i], out, problem)) {
            return false;
        }
    }
    return consistent(out, problem);
}

std::string CommandLine::usage() {
    std::string text = R"(usage: holster [--mode NAME] [--script FILE] [--assets DIR] [--scene NAME]
               [--settings FILE] [--analytics FILE] [--seed N] [--frames N]
               [--headless] [--screenshot FILE] [--check-layout]
               [--safe-area X,Y,W,H]
  with a display and none of --headless, --script, --frames: opens a 540 x 960
  window (F11 fullscreen, Escape pauses)
  --mode NAME      game mode to play: @MODES (default @DEFAULT)
  --headless       plays without a window even where there is a display
  --screenshot FILE renders --frames frames (default 1) off-screen, writes a PNG;
                   with --script, the frame where the script ends
  --script FILE    runs a session script (docs/SCRIPTING.md), prints its queries
                   and a summary
  --assets DIR     folder with the build lists, scenes/ and templates/ (default:
                   the project's assets)
  --scene NAME     scene to start (default: the first of the build list)
  --settings FILE  settings store file (default: in memory with --script, else the
                   mode's file in the player's data directory)
  --analytics FILE analytics events file (default: the player's data directory)
  --seed N         random seed, a whole number that fits 64 bits (default @SEED)
  --frames N       without --script: frames to play, 0 to @FRAMES (default 600,
                   10 s at 60 a second)
  --safe-area X,Y,W,H
                   the screen's safe area, pixels from the bottom-left corner (default:
                   the settings store's DeveloperSafeArea, else the whole screen); it
                   must fit the run's screen: 1080 x 1920 headless, else the window
  --check-layout   shows every panel of every scene of the build list at 1080 x 1920
                   and 540 x 960 and lists each shown text that overflows its box
                   or overlaps another element; exit status 0 when none, else 1
)";
    // The names and numbers come from the values the options themselves use, so the help text
    // follows when those change.
    const std::pair<std::string_view, std::string> fills[] = {
        {"@MODES", game::GameModes::names()},
        {"@DEFAULT", game::GameModes::kDefaultMode},
        {"@SEED", std::to_string(engine::Random::kDefaultSeed)},
        {"@FRAMES", std::to_string(kMaxFrames)},
    };
    for (const auto& [mark, value] : fills) {
        // Each mark must stand in the text: without it find returns npos and replace throws
        // std::out_of_range. Only the first occurrence is filled in.
        text.replace(text.find(mark), mark.size(), value);
    }
    return text;
}

}  // namespace app
