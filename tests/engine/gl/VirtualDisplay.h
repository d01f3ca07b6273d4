// VirtualDisplay: an Xvfb server on a free display number for the rendering tests,
// with DISPLAY pointed at it until it is stopped. Mesa draws into it in software.
#pragma once

#include <sys/types.h>

#include <string>

namespace test {

class VirtualDisplay {
  public:
    // Starts Xvfb and waits for its socket; problem() says why when it could not.
    VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    // Stops the server it started and restores DISPLAY.
    ~VirtualDisplay();

    // Keeps the GL driver libraries loaded after the window closes, so the sanitizer's
    // leak report can tell their own allocations apart (see the suppressions).
    static void pinDrivers();

    bool running() const { return pid_ > 0; }                // the server answers
    const std::string& problem() const { return problem_; }  // why it is not running

  private:
    pid_t pid_ = -1;
    std::string problem_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace test
