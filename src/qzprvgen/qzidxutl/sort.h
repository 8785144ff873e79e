// Record sort utility: a shell sort of an array of record pointers by keys.
//
// Workload: up to 32,000 records of a few bytes (the group-name check).
#pragma once

#include <span>

// One sort key: order +1 ascending or -1 descending, byte offset, length.
struct SortKey {
    int order;    // +1 ascending, -1 descending
    int offset;   // byte offset of the key in the record
    int length;   // key length in bytes
};

// Sorts the record pointers in place (shell sort: the gap starts at half the
// count and is halved down to 1). Two records compare key by key with a byte
// comparison, the first differing key deciding, times its order; equal
// records are not swapped. Keys with an order other than +1 or -1, or a
// negative offset or length, are refused (nothing is sorted).
void C_sort(std::span<const char*> records, int nkeys, std::span<const SortKey> keys, int count);
