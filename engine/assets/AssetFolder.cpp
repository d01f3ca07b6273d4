#include "engine/assets/AssetFolder.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/assets/LoadError.h"
#include "engine/core/JsonText.h"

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

namespace {
// The file's type; `error` is set only when the file may be there but cannot be
// looked at (a folder that cannot be read, a loop of links, a name too long).
std::filesystem::file_type typeOf(const std::filesystem::path& file, std::error_code& error) {
    std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        error.clear();
    }
    return status.type();
}
}  // namespace

bool AssetFolder::exists(const std::string& path) const {
    std::error_code error;  // an unreadable folder reads as one without the file
    return typeOf(root_ / path, error) == std::filesystem::file_type::regular;
}

nlohmann::json AssetFolder::read(const std::string& path) const {
    std::error_code error;
    bool isFile = typeOf(root_ / path, error) == std::filesystem::file_type::regular;
    if (error) {
        throw LoadError(path + ": cannot read it in " + root_.string() + " (" + error.message() +
                        ")");
    }
    std::ifstream in(root_ / path);
    if (!isFile || !in) {
        throw LoadError(path + ": no such file in " + root_.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    std::optional<nlohmann::json> doc = readJsonText(text.str(), problem, {.comments = true});
    if (!doc) {
        throw LoadError(path + ": " + problem);
    }
    return std::move(*doc);
}

}  // namespace engine
