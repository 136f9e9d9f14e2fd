#pragma once
// Counts the heap allocations of the whole benchmark program (operator new replaced in
// BenchAllocations.cpp), so that a benchmark can report how many one iteration makes.

#include <cstdint>

namespace bench {
/// Allocations through operator new since the program started.
std::uint64_t allocationCount();
}  // namespace bench
