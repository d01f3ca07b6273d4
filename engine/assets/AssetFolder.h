// AssetFolder: the project's assets folder, where scene, template, asset and build
// files live. Every path in those files is relative to it, written with '/'.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class AssetFolder {
  public:
    // The folder at `root` (e.g. "<project>/assets").
    explicit AssetFolder(std::filesystem::path root) : root_(std::move(root)) {}

    // The folder's location on disk.
    const std::filesystem::path& root() const { return root_; }
    // `path` in its one canonical spelling ("a/./b.json" is "a/b.json"), the key that
    // makes every reference to one file share one object. Throws a LoadError for an
    // empty or absolute path, or one that leaves the folder.
    std::string normalize(std::string_view path) const;
    // True when the file exists.
    bool exists(const std::string& path) const;
    // The file parsed as JSON (// comments allowed); throws a LoadError naming the
    // file when it is missing or its JSON is broken.
    nlohmann::json read(const std::string& path) const;

  private:
    std::filesystem::path root_;
};

}  // namespace engine
