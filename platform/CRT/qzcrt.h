// Stand-in for the allocation entry points of the C run-time library.
//
// The libraries take their heap memory through qz_crt_malloc and
// qz_crt_realloc, which forward to the C library. Tests can make one chosen
// call fail, so that every memory-full path can be driven on purpose.
// Blocks from either function are freed with the C library's free.
#pragma once

#include <cstddef>

extern "C" {
// malloc(size), unless this is the call chosen to fail (then null).
void* qz_crt_malloc(std::size_t size);
// realloc(block, size), unless this is the call chosen to fail (then null and
// the block is left as it was).
void* qz_crt_realloc(void* block, std::size_t size);
}

namespace qz::crt {
// Makes the n-th allocation call from now fail (1 = the next call); 0 disarms.
void fail_nth(long n);
// Makes every allocation call from the n-th on fail (1 = the next); 0 disarms.
void fail_from(long n);
// Number of allocation calls since the last reset.
long calls();
// Disarms any failure and zeroes the call count.
void reset();
}  // namespace qz::crt
