// FuzzFolder: a scratch folder a fuzz target writes its inputs into, removed when
// the target ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

class FuzzFolder {
  public:
    // Creates an empty folder under the system's temporary folder.
    FuzzFolder();
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }  // the folder
    // Writes `bytes` to the file `name` in the folder, replacing it.
    void write(const std::string& name, std::string_view bytes) const;
    // Removes everything in the folder but the entries named in `keep`.
    void clearExcept(std::initializer_list<std::string_view> keep) const;

  private:
    std::filesystem::path path_;
};

}  // namespace fuzz
