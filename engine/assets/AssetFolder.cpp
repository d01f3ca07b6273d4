#include "engine/assets/AssetFolder.h"

#include <fstream>
#include <sstream>

#include "engine/assets/LoadError.h"

namespace engine {

std::string AssetFolder::normalize(std::string_view path) const {
    std::filesystem::path p = std::filesystem::path(path).lexically_normal();
    std::string out = p.generic_string();
    if (path.empty() || p.is_absolute() || out == ".." || out.starts_with("../")) {
        throw LoadError("'" + std::string(path) +
                        "' is not a path inside the assets folder (write it relative to " +
                        root_.string() + ")");
    }
    return out;
}

bool AssetFolder::exists(const std::string& path) const {
    return std::filesystem::is_regular_file(root_ / path);
}

nlohmann::json AssetFolder::read(const std::string& path) const {
    std::ifstream in(root_ / path);
    if (!exists(path) || !in) {
        throw LoadError(path + ": no such file in " + root_.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string what = e.what();
        std::size_t end = what.find("] ");
        throw LoadError(
            path + ": broken JSON: " + (end == std::string::npos ? what : what.substr(end + 2)));
    }
}

}  // namespace engine
