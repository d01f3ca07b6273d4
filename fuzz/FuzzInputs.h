// FuzzInputs: what each fuzz target does with one input, shared by the fuzz
// targets and by the test that replays the kept inputs (fuzz/corpus and
// fuzz/regressions) in the normal build.
#pragma once

#include <string_view>

namespace fuzz {

// Parses `text` as a session script.
void playScriptInput(std::string_view text);
// Opens `bytes` as a settings store file, reads, writes and saves it.
void playStoreInput(std::string_view bytes);
// Loads `text` as a scene next to the shipped templates and assets and plays a
// few frames when it loads.
void playSceneInput(std::string_view text);

}  // namespace fuzz
