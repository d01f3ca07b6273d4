// HeronFixture: a world with a captured log and a scratch folder for Heron's
// events and remote-values files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/analytics/Heron.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace test {

class HeronFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string dir = (std::filesystem::temp_directory_path() / "holster-core-XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        dir_ = dir;
        world.log().setStderr(false);
        world.log().setCapture(true);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Starts Heron with `remoteValues` as its remote-values file.
    void startHeron(const std::string& remoteValues = "{}") {
        std::ofstream(dir_ / "remote.json") << remoteValues;
        ASSERT_TRUE(
            engine::Heron::of(world).initialize(eventsPath(), (dir_ / "remote.json").string()));
        world.log().clearCapture();
    }
    std::string eventsPath() const { return (dir_ / "events.jsonl").string(); }
    // The last line of the events file, or "" when there is none.
    std::string lastEvent() const {
        std::ifstream in(eventsPath());
        std::string last;
        for (std::string line; std::getline(in, line);) {
            last = line;
        }
        return last;
    }
    // True when a captured line of `level` is exactly `text`.
    bool logged(engine::LogLevel level, const std::string& text) {
        for (const engine::LogEntry& e : world.log().entries()) {
            if (e.level == level && e.message == text) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path dir_;
    engine::World world;
};

}  // namespace test
