// AllocationCounter: counts heap allocations and bytes made through operator new,
// so benchmarks can report allocations per operation and bytes per object.
// The counting operator new lives in AllocationCounter.cpp (once per executable).
#pragma once

#include <cstddef>

namespace bench {

// Allocations made since the program started.
std::size_t allocationCount();
// Bytes requested since the program started.
std::size_t allocatedBytes();
// Calls hook (or nothing, for nullptr) on every later allocation, from inside
// operator new: the hook must not allocate.
void setAllocationHook(void (*hook)());
// Resident memory of this process in bytes (from /proc/self/statm).
std::size_t residentBytes();

}  // namespace bench
