/*
 * Checks that trouble met while reading through an AssetFolder comes back as a LoadError whose
 * text starts with the file's name. One test writes good and bad JSON files into a fresh temporary
 * directory and reads them back. The helper turns a thrown error into a string, so success and
 * failure are compared the same way.
 */
#include "engine/assets/AssetFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/LoadError.h"

namespace fs = std::filesystem;

namespace {
// The message `read` gives for `path`, or "" when it reads.
std::string readProblem(const engine::AssetFolder& folder, const std::string& path) {
    try {
        folder.read(path);
        return "";
    } catch (const engine::LoadError& e) {
        return e.what();
    }
}
}  // namespace

TEST(AssetFolder, BadFilesAndFoldersAreLoadErrorsNamingTheFile) {
    std::string dir = (fs::temp_directory_path() / "holster-assets-XXXXXX").string();
    // mkdtemp replaces the trailing X's in place, so dir holds the real path only after this call.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    // 1e999 is past the largest double, about 1.8e308, and deep.json nests 100000 arrays against a
    // limit of 512.
    const std::pair<const char*, std::string> files[] = {
        {"overflow.json", R"({"size": [1e999, 2]})"},
        {"deep.json", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"good.json", "// comments are allowed\n{\"a\": 1}"},
    };
    for (const auto& [name, text] : files) {
        std::ofstream(dir + "/" + name) << text;
    }
    fs::create_symlink(dir + "/loop", dir + "/loop");  // a folder no one can read

    engine::AssetFolder folder(dir);
    EXPECT_EQ(readProblem(folder, "overflow.json"),
              "overflow.json: number overflow parsing '1e999'");
    EXPECT_EQ(readProblem(folder, "deep.json"), "deep.json: nested deeper than 512 levels");
    EXPECT_EQ(readProblem(folder, "good.json"), "");
    EXPECT_EQ(readProblem(folder, "none.json"), "none.json: no such file in " + dir);

    // Asking whether a file exists in such a folder answers false without throwing, while reading
    // from it is an error.
    engine::AssetFolder unreadable(dir + "/loop");
    EXPECT_FALSE(unreadable.exists("build.json"));
    EXPECT_NE(readProblem(unreadable, "build.json").find("build.json: cannot read it in"),
              std::string::npos);
    fs::remove_all(dir);
}
