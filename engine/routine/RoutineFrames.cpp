/*
 * Recycles coroutine frames through per-thread free lists, one for each size class, so a block
 * given back serves a later frame of its class. allocate and deallocate must get the same byte
 * count, since it decides both the class and whether the lists are used at all. Once the thread's
 * stock is destroyed, a flag sends blocks straight to the heap.
 */
#include "engine/routine/RoutineFrames.h"

#include <new>

namespace engine {

namespace {
// Set once this thread's stock is gone; trivially destructible, so it can still
// be read while the thread ends.
thread_local bool t_stockGone = false;
}  // namespace

RoutineFrames& RoutineFrames::ofThisThread() {
    thread_local RoutineFrames stock;
    return stock;
}

RoutineFrames::~RoutineFrames() {
    for (std::size_t sizeClass = 0; sizeClass < kClasses; ++sizeClass) {
        while (FreeBlock* block = free_[sizeClass]) {
            free_[sizeClass] = block->next;
            ::operator delete(block);
        }
    }
    t_stockGone = true;
}

void* RoutineFrames::allocate(std::size_t bytes) {
    if (!keeps(bytes)) {
        return ::operator new(bytes);
    }
    // Sizes round up to their class: 100 bytes gives class 99 / 64 = 1, whose blocks hold 128
    // bytes, so a kept block fits every frame of its class.
    std::size_t sizeClass = classOf(bytes);
    if (!t_stockGone) {
        RoutineFrames& stock = ofThisThread();
        if (FreeBlock* block = stock.free_[sizeClass]) {
            stock.free_[sizeClass] = block->next;
            --stock.counts_[sizeClass];
            return block;
        }
    }
    return ::operator new(blockBytes(sizeClass));
}

void RoutineFrames::deallocate(void* block, std::size_t bytes) noexcept {
    if (!keeps(bytes)) {
        ::operator delete(block);
    } else if (t_stockGone) {
        ::operator delete(block);
    } else {
        ofThisThread().push(classOf(bytes), block);
    }
}

void RoutineFrames::reserve(std::size_t bytes, std::size_t count) {
    if (!keeps(bytes) || t_stockGone) {
        return;
    }
    RoutineFrames& stock = ofThisThread();
    std::size_t sizeClass = classOf(bytes);
    while (stock.counts_[sizeClass] < count) {
        stock.push(sizeClass, ::operator new(blockBytes(sizeClass)));
    }
}

std::size_t RoutineFrames::kept(std::size_t bytes) {
    if (!keeps(bytes) || t_stockGone) {
        return 0;
    }
    return ofThisThread().counts_[classOf(bytes)];
}

void RoutineFrames::push(std::size_t sizeClass, void* block) noexcept {
    // The link is built inside the free block itself, so keeping a block needs no allocation.
    free_[sizeClass] = ::new (block) FreeBlock{free_[sizeClass]};
    ++counts_[sizeClass];
}

}  // namespace engine
