/*
 * Starts child processes and keeps each one's pid in running_ until a later poll finds it
 * finished. launch() reports only failures to start; collectFailures() must be called repeatedly,
 * as it also reaps children that succeeded.
 */
#include "engine/platform/SpawnLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace engine {

bool SpawnLauncher::launch(const std::vector<std::string>& argv, std::string& problem) {
    if (argv.empty() || argv.front().empty()) {
        problem = "no program was named";
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        // These pointers borrow the strings in argv, which outlive the spawn call; the list must
        // end with a null pointer.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        // posix_spawnp returns its error number, so the text comes from rc and not from errno.
        problem = "cannot start " + argv.front() + ": " + std::strerror(rc);
        return false;
    }
    running_.push_back({pid, argv.front()});
    return true;
}

std::vector<std::string> SpawnLauncher::collectFailures() {
    std::vector<std::string> failures;
    // Returning true drops the entry, so a finished child is reported once and its pid, which the
    // system may reuse, is not waited for again.
    std::erase_if(running_, [&](const Child& child) {
        int status = 0;
        const pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == 0) {
            return false;
        }
        if (done < 0) {
            failures.push_back(child.program + " could not be waited for: " + std::strerror(errno));
        } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            failures.push_back(child.program + " exited with status " +
                               std::to_string(WEXITSTATUS(status)));
        } else if (WIFSIGNALED(status)) {
            failures.push_back(child.program + " was killed by signal " +
                               std::to_string(WTERMSIG(status)));
        }
        return true;
    });
    return failures;
}

}  // namespace engine
