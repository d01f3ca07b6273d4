/*
 * Replaces the program's global operator new and delete with versions over malloc and free that
 * add to two shared atomic totals on the way in. Deletes subtract nothing, so the totals only
 * grow, and a caller measures a stretch of code by reading one before and after and taking the
 * difference.
 */
#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <unistd.h>

namespace {
std::atomic<std::size_t> g_count{0};
std::atomic<std::size_t> g_bytes{0};
std::atomic<void (*)()> g_hook{nullptr};

// Every plain, array and no-throw form below comes here and goes back through
// free: a form left to the runtime (under the address sanitizer, its own
// allocator) would be freed here by the other side's rules.
void* counted(std::size_t size) noexcept {
    // Relaxed order is enough: each addition is atomic across threads, and no other data is
    // published through the totals.
    g_count.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(size, std::memory_order_relaxed);
    // Runs after counting and before malloc; a hook that allocated would come back here and
    // recurse without end.
    if (void (*hook)() = g_hook.load(std::memory_order_relaxed)) {
        hook();
    }
    // malloc(0) may return null, which countedOrThrow would take for exhausted memory.
    return std::malloc(size == 0 ? 1 : size);
}

void* countedOrThrow(std::size_t size) {
    if (void* p = counted(size)) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return countedOrThrow(size);
}
void* operator new[](std::size_t size) {
    return countedOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace bench {

std::size_t allocationCount() {
    return g_count.load(std::memory_order_relaxed);
}

void setAllocationHook(void (*hook)()) {
    g_hook.store(hook, std::memory_order_relaxed);
}

std::size_t allocatedBytes() {
    return g_bytes.load(std::memory_order_relaxed);
}

std::size_t residentBytes() {
    long pages = 0;
    long resident = 0;
    // The first two fields are total and resident size in pages; if the file can't be opened or
    // parsed, the result is 0.
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace bench
