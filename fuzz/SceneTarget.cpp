// The fuzz target for scene inputs (see FuzzInputs.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::playSceneInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
