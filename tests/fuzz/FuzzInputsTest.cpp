#include "fuzz/FuzzInputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
// Plays every kept input of `kind` (the seed corpus and the inputs that once
// crashed a fuzz target); returns how many there were.
int replay(const std::string& kind, const std::function<void(std::string_view)>& play) {
    int played = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        fs::path dir = fs::path(HOLSTER_SOURCE_DIR "/fuzz") / folder / kind;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().filename() == ".keep") {
                continue;
            }
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            play(bytes.str());
            ++played;
        }
    }
    return played;
}
}  // namespace

// Each kept input plays through without a crash (the sanitizer build catches
// memory faults); a new crash input from `make fuzz` goes into fuzz/regressions.
TEST(FuzzInputs, KeptInputsPlayThrough) {
    EXPECT_GT(replay("script", fuzz::playScriptInput), 0);
    EXPECT_GT(replay("store", fuzz::playStoreInput), 0);
    EXPECT_GT(replay("scene", fuzz::playSceneInput), 0);
}
