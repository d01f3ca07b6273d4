// holster_levelend: regenerates the rows of obstacles of a level end inside a
// scene or template file from its EndGameManager settings (docs/LEVEL_TOOLS.md).
//
//     holster_levelend [--assets DIR] FILE [OBJECT]
//
// FILE is a path on disk or one relative to the assets folder; OBJECT is the id or
// name of the level end, needed only when the file holds more than one.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/LevelEndGenerator.h"

namespace {

constexpr const char* kUsage =
    "usage: holster_levelend [--assets DIR] FILE [OBJECT]\n"
    "  FILE          a scene or template file, on disk or relative to the assets folder\n"
    "  OBJECT        the id or name of the level end (when the file holds several)\n"
    "  --assets DIR  the assets folder (default: the project's assets)\n";

}  // namespace

int main(int argc, char** argv) {
    std::string assets = HOLSTER_SOURCE_DIR "/assets";
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.starts_with("--")) {
            std::fprintf(stderr, "holster_levelend: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty() || positional.size() > 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        const tools::LevelEndGenerator generator(assets);
        const std::string file = generator.assetPath(positional[0]);
        const tools::LevelEndResult result =
            generator.regenerate(file, positional.size() > 1 ? positional[1] : "");
        for (const std::string& note : result.notes) {
            std::fprintf(stderr, "%s\n", note.c_str());
        }
        const bool changed = generator.write(file, result.text);
        std::printf("%s: '%s': %d objects placed%s\n", file.c_str(), result.objectPath.c_str(),
                    result.placed, changed ? "" : "; the file was already up to date");
        return 0;
    } catch (const tools::LevelEndError& e) {
        std::fprintf(stderr, "holster_levelend: %s\n", e.what());
        return 1;
    }
}
