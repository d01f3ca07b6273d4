// holster_allocsites: plays a shipped session headless and prints where its
// steady frames (every frame after the first game second) allocate: each distinct
// call stack of operator new, most frequent first, with the frames it came from.
// The per-frame allocation benchmark says how many; this says which code.
//
//     build/release/bench/holster_allocsites [--depth N] [--top N] SCRIPT
#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/LevelSession.h"

namespace {

constexpr int kMaxDepth = 24;
// Frames of this hook and of the counting operator new, above the caller.
constexpr int kSkipped = 2;

struct Site {
    void* frames[kMaxDepth];
    int depth;
};

// Filled from inside operator new: preallocated, never grown there.
std::vector<Site> g_sites;
std::size_t g_used = 0;
long g_frame = 0;

void recordSite() {
    if (g_used < g_sites.size()) {
        Site& site = g_sites[g_used++];
        site.depth = backtrace(site.frames, kMaxDepth);
    }
}

// "binary(mangled+0x12) [0x...]" to the demangled function name.
std::string functionOf(const char* symbol) {
    const char* open = std::strchr(symbol, '(');
    const char* plus = open != nullptr ? std::strchr(open, '+') : nullptr;
    if (open == nullptr || plus == nullptr || plus == open + 1) {
        return symbol;
    }
    const std::string mangled(open + 1, plus);
    int status = 0;
    char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string out = status == 0 && name != nullptr ? name : mangled;
    std::free(name);
    return out;
}

std::string stackText(const Site& site, int depth) {
    const int last = std::min(site.depth, kSkipped + depth);
    char** symbols = backtrace_symbols(site.frames, site.depth);
    std::string text;
    for (int i = kSkipped; i < last; ++i) {
        std::string name = functionOf(symbols[i]);
        if (name.size() > 140) {
            name = name.substr(0, 137) + "...";
        }
        text += "    " + name + "\n";
    }
    std::free(symbols);
    return text;
}

int usage() {
    std::fprintf(stderr, "usage: holster_allocsites [--depth N] [--top N] SCRIPT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bench::LevelSession session;
    int depth = 8;
    int top = 40;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--depth" && i + 1 < argc) {
            depth = std::clamp(std::atoi(argv[++i]), 1, kMaxDepth - kSkipped);
        } else if (arg == "--top" && i + 1 < argc) {
            top = std::max(1, std::atoi(argv[++i]));
        } else if (!arg.empty() && arg[0] != '-' && session.script.empty()) {
            session.script = arg;
        } else {
            return usage();
        }
    }
    if (session.script.empty()) {
        return usage();
    }
    g_sites.resize(1u << 18);
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder before the first hooked allocation
    const bench::LevelSessionResult result =
        bench::playLevelSession(session, {[] { bench::setAllocationHook(recordSite); },
                                          [] {
                                              bench::setAllocationHook(nullptr);
                                              ++g_frame;
                                          }});
    if (!result.problem.empty()) {
        std::fprintf(stderr, "holster_allocsites: %s\n", result.problem.c_str());
        return 1;
    }
    std::map<std::string, std::size_t> counts;
    for (std::size_t i = 0; i < g_used; ++i) {
        ++counts[stackText(g_sites[i], depth)];
    }
    std::vector<std::pair<std::size_t, std::string>> sorted;
    for (const auto& [text, n] : counts) {
        sorted.emplace_back(n, text);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("%zu allocations in %ld steady frames, %zu distinct stacks%s\n", g_used,
                result.steadyFrames, sorted.size(),
                g_used == g_sites.size() ? " (record full: more were made)" : "");
    for (int i = 0; i < top && i < static_cast<int>(sorted.size()); ++i) {
        std::printf("\n%zu x\n%s", sorted[static_cast<std::size_t>(i)].first,
                    sorted[static_cast<std::size_t>(i)].second.c_str());
    }
    return 0;
}
