/*
 * Runs a private Xvfb server for as long as a VirtualDisplay object lives. The constructor picks a
 * display number, spawns the server and waits for its socket; only then does it set pid_ and point
 * DISPLAY at the server, so windows must be opened after construction. A failed start leaves pid_
 * at -1 and a reason in problem_ instead of throwing. The destructor relies on pid_ to know
 * whether there is a server to stop.
 */
#include "tests/engine/gl/VirtualDisplay.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

// Mesa and D-Bus keep allocations for the process's life, which the leak checker
// of sanitizer runs reports; they are the system's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libGLX_mesa.so\nleak:swrast_dri.so\nleak:libLLVM\n"
           "leak:libX11.so\nleak:libSDL2\n";
}

namespace test {

namespace {

constexpr const char* kServer = "/usr/bin/Xvfb";

// A display number with neither a lock file nor a socket.
int freeDisplayNumber() {
    // The process id spreads test processes that run side by side: pid 12345 starts looking at
    // 135. The number is not reserved, so another server may still take it first.
    for (int n = 90 + static_cast<int>(getpid() % 100);; ++n) {
        std::string id = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X" + id + "-lock") &&
            !std::filesystem::exists("/tmp/.X11-unix/X" + id)) {
            return n;
        }
    }
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
    if (access(kServer, X_OK) != 0) {
        problem_ = "no virtual display: Xvfb is not installed (run scripts/deps.sh)";
        return;
    }
    if (const char* display = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        previousDisplay_ = display;
    }
    // Adding the attempt moves a retry on even when the search finds the same number: 135 each
    // time gives :135, :136, :137.
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) {
        std::string display = ":";
        display += std::to_string(freeDisplayNumber() + attempt);
        std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
        const char* argv[] = {kServer,        display.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",     "tcp",     nullptr};
        pid_t pid = -1;
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        int failed = posix_spawn(&pid, kServer, &quiet, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (failed != 0) {
            problem_ = "no virtual display: Xvfb could not be started";
            return;
        }
        // Waits up to about 5 seconds (100 x 50 ms). If waitpid returns the pid, the server has
        // exited and been reaped, so the pid is dropped and never signalled below.
        for (int wait = 0; wait < 100 && !std::filesystem::exists(socket); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                break;
            }
        }
        if (pid > 0 && std::filesystem::exists(socket)) {
            pid_ = pid;
            setenv("DISPLAY", display.c_str(), 1);
        } else if (pid > 0) {
            // Still alive but without a socket: stop and reap it before the next attempt.
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    if (pid_ <= 0) {
        problem_ = "no virtual display: Xvfb did not start on a free display number";
    }
}

void VirtualDisplay::pinDrivers() {
    for (const char* library : {"libGLX_mesa.so.0", "swrast_dri.so", "libdbus-1.so.3",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        // RTLD_NOLOAD loads nothing new; RTLD_NODELETE marks a library already in the process to
        // stay mapped. So this has an effect only after a window has brought the drivers in.
        dlopen(library, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (hadDisplay_) {
        setenv("DISPLAY", previousDisplay_.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

}  // namespace test
