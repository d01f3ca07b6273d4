// openBenchWindow: the hidden window every drawing benchmark draws into.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/window/Window.h"

namespace bench {

// A hidden width x height window, or null after marking `state` skipped (no
// display: run under xvfb-run).
std::unique_ptr<engine::Window> openBenchWindow(benchmark::State& state, int width = 540,
                                                int height = 960);

}  // namespace bench
