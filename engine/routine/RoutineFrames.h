// RoutineFrames: the blocks that timed routines' coroutine frames live in, kept
// for the next routine when one ends.
//
// Design note. A routine's frame is made by the call that makes the routine,
// before it is started in a world, so the stock is kept per thread, not per
// world (a thread runs its worlds one at a time). Blocks come in size classes
// kClassBytes apart up to kLargestKept bytes; a larger frame is made and freed
// as it is. Free blocks are linked through their first bytes. The stock frees
// its blocks when its thread ends; a frame freed after that (a routine of a
// world that outlives the thread's stock at exit) goes back to the heap.
#pragma once

#include <array>
#include <cstddef>

namespace engine {

class RoutineFrames {
  public:
    static constexpr std::size_t kClassBytes = 64;
    static constexpr std::size_t kLargestKept = 2048;

    // A block for a frame of `bytes`: a kept one when there is one.
    static void* allocate(std::size_t bytes);
    // Takes back a block that allocate(bytes) gave.
    static void deallocate(void* block, std::size_t bytes) noexcept;
    // Keeps at least `count` free blocks for frames of `bytes` on this thread.
    static void reserve(std::size_t bytes, std::size_t count);
    // Free blocks this thread keeps for frames of `bytes`.
    static std::size_t kept(std::size_t bytes);

    RoutineFrames(const RoutineFrames&) = delete;
    RoutineFrames& operator=(const RoutineFrames&) = delete;
    ~RoutineFrames();

  private:
    static constexpr std::size_t kClasses = kLargestKept / kClassBytes;
    struct FreeBlock {
        FreeBlock* next;
    };

    RoutineFrames() = default;
    static RoutineFrames& ofThisThread();
    static bool keeps(std::size_t bytes) { return bytes > 0 && bytes <= kLargestKept; }
    static std::size_t classOf(std::size_t bytes) { return (bytes - 1) / kClassBytes; }
    static std::size_t blockBytes(std::size_t sizeClass) { return (sizeClass + 1) * kClassBytes; }
    void push(std::size_t sizeClass, void* block) noexcept;

    std::array<FreeBlock*, kClasses> free_{};
    std::array<std::size_t, kClasses> counts_{};
};

}  // namespace engine
