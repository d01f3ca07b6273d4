/*
 * Checks an allocator that keeps freed blocks by size class and hands them out again. What it
 * keeps is static and outlives a test, so counts are compared with an earlier reading or a lower
 * bound, except past the largest kept size, where nothing is kept. The size passed on freeing
 * picks the class, so each block goes back with the size it was asked for.
 */
#include "engine/routine/RoutineFrames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using engine::RoutineFrames;

TEST(RoutineFrames, AFreedBlockServesTheNextFrameOfItsSizeClass) {
    struct Case {
        const char* name;
        std::size_t freed;  // the frame size given back
        std::size_t next;   // the next frame size asked for
        bool reused;
    };
    const Case cases[] = {
        {"the same size", 100, 100, true},
        {"a smaller size of the class", 128, 65, true},
        {"the next class up", 128, 129, false},
        {"the largest kept size", RoutineFrames::kLargestKept, RoutineFrames::kLargestKept, true},
        {"past the largest kept size", RoutineFrames::kLargestKept + 1,
         RoutineFrames::kLargestKept + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* first = RoutineFrames::allocate(c.freed);
        // Read while the block is held, so blocks left by earlier cases are already in the
        // baseline. Freeing 128 bytes then raises the count for 65 by one but leaves the count for
        // 129 as it was.
        const std::size_t keptWhileHeld = RoutineFrames::kept(c.next);
        RoutineFrames::deallocate(first, c.freed);
        EXPECT_EQ(RoutineFrames::kept(c.next), keptWhileHeld + (c.reused ? 1 : 0));
        void* next = RoutineFrames::allocate(c.next);
        // Without reuse the address proves nothing, as the general heap may happen to return the
        // same one.
        if (c.reused) {
            EXPECT_EQ(next, first);
        }
        RoutineFrames::deallocate(next, c.next);
    }
}

TEST(RoutineFrames, BlocksInUseAreDistinctAlignedAndWholeForTheirSize) {
    std::vector<void*> blocks;
    for (std::size_t bytes = 1; bytes <= RoutineFrames::kLargestKept + 64; bytes += 61) {
        auto* block = static_cast<unsigned char*>(RoutineFrames::allocate(bytes));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        block[0] = 1;
        block[bytes - 1] = 1;  // the sanitizer build checks the whole size is there
        // No block is freed until the loop ends, so a repeated address would mean two frames
        // sharing memory.
        for (void* other : blocks) {
            EXPECT_NE(other, block);
        }
        blocks.push_back(block);
    }
    // Replays the sizes 1, 62, 123 and so on in the order the blocks were made.
    std::size_t bytes = 1;
    for (void* block : blocks) {
        RoutineFrames::deallocate(block, bytes);
        bytes += 61;
    }
}

TEST(RoutineFrames, ReserveKeepsAtLeastTheBlocksAskedFor) {
    RoutineFrames::reserve(300, 3);
    EXPECT_GE(RoutineFrames::kept(300), 3u);
    std::size_t before = RoutineFrames::kept(300);
    RoutineFrames::reserve(300, 1);
    EXPECT_EQ(RoutineFrames::kept(300), before) << "already kept: nothing more is made";
    void* block = RoutineFrames::allocate(290);
    EXPECT_EQ(RoutineFrames::kept(300), before - 1) << "290 bytes share the class of 300";
    RoutineFrames::deallocate(block, 290);
    EXPECT_EQ(RoutineFrames::kept(300), before);
    EXPECT_EQ(RoutineFrames::kept(RoutineFrames::kLargestKept + 1), 0u);
}
