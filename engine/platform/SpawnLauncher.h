// SpawnLauncher: starts programs with posix_spawnp, so arguments reach the program
// as separate strings with no shell to interpret them.
//
// Design note. The frame loop must not wait for a program (a browser opener may
// take a while), so started programs are collected later without blocking:
// collectFailures() reaps those that have ended and reports the ones that failed.
// Programs still running when the launcher goes away are left to finish on their own.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/platform/Launcher.h"

namespace engine {

class SpawnLauncher final : public Launcher {
  public:
    bool launch(const std::vector<std::string>& argv, std::string& problem) override;
    std::vector<std::string> collectFailures() override;

  private:
    struct Child {
        pid_t pid;
        std::string program;
    };
    std::vector<Child> running_;
};

}  // namespace engine
