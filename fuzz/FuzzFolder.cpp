/*
 * Makes a uniquely named temporary folder, writes and clears files in it, and deletes it with the
 * object.
 */
#include "fuzz/FuzzFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace fuzz {

FuzzFolder::FuzzFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "holster-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder in the temporary folder");
    }
    path_ = pattern;
}

FuzzFolder::~FuzzFolder() {
    std::error_code ignored;
    // Symbolic links are removed without touching their targets. The error code keeps the
    // destructor from throwing.
    std::filesystem::remove_all(path_, ignored);
}

void FuzzFolder::write(const std::string& name, std::string_view bytes) const {
    // The name may contain subfolders, as in "scenes/Fuzz.json".
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void FuzzFolder::clearExcept(std::initializer_list<std::string_view> keep) const {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        std::string name = entry.path().filename().string();
        // Only top-level names are compared; an empty list removes everything.
        if (std::find(keep.begin(), keep.end(), name) == keep.end()) {
            std::filesystem::remove_all(entry.path());
        }
    }
}

}  // namespace fuzz
