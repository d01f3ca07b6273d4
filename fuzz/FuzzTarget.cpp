// One fuzz target: the build names the input it feeds (HOLSTER_FUZZ_INPUT, one of
// the functions of FuzzInputs.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::HOLSTER_FUZZ_INPUT(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
