/*
 * Opens the window and turns a failure into a skipped benchmark; SkipWithError does not leave the
 * benchmark function, so callers must test for null.
 */
#include "bench/support/BenchWindow.h"

#include <string>

namespace bench {

std::unique_ptr<engine::Window> openBenchWindow(benchmark::State& state, int width, int height) {
    std::string problem;
    std::unique_ptr<engine::Window> window =
        engine::Window::open({"bench", width, height, true}, problem);
    if (!window) {
        state.SkipWithError(("no window (run under xvfb-run): " + problem).c_str());
    }
    return window;
}

}  // namespace bench
