// Heap accounting for the benchmark programs: the number of allocation calls
// and the live and peak heap bytes (as the allocator hands them out, its
// rounding included). Linking alloc_counter.cpp into a program replaces the
// global operator new and delete and, outside sanitizer builds, the C
// allocation functions, so that calls from C libraries (zlib, FreeType) and
// from the C++ runtime are counted too.
#pragma once

#include <cstddef>

namespace korvo::bench {

// Allocation calls (operator new, and malloc, calloc, realloc and the aligned
// forms where they are counted) since the start of the process.
std::size_t allocation_calls();
std::size_t live_heap_bytes();
// The largest live_heap_bytes() since the start or the last reset_heap_peak().
std::size_t peak_heap_bytes();
void reset_heap_peak();
// What is counted, for the header of a program's output.
const char* counted_allocators();

}  // namespace korvo::bench
