// Record sort utility C_sort (see sort.h).
//
// Workload: up to 32,000 pointers; O(n^1.5) comparisons of a few bytes each.
#include "qzprvgen/qzidxutl/sort.h"

#include <cstring>

namespace {

// memcmp may return any magnitude, so the sign is reduced to 1 or -1 before the order is applied.
int compare(const char* a, const char* b, std::span<const SortKey> keys)
{
    for (const SortKey& k : keys) {
        int c = std::memcmp(a + k.offset, b + k.offset, static_cast<size_t>(k.length));
        if (c != 0) return (c < 0 ? -1 : 1) * k.order;
    }
    return 0;
}

}  // namespace

void C_sort(std::span<const char*> records, int nkeys, std::span<const SortKey> keys, int count)
{
    if (nkeys < 0 || static_cast<size_t>(nkeys) > keys.size() || count < 0 ||
        static_cast<size_t>(count) > records.size())
        return;
    // Keys past `nkeys` are neither checked nor used; with none, all records count as equal.
    keys = keys.first(static_cast<size_t>(nkeys));
    for (const SortKey& k : keys)
        if ((k.order != 1 && k.order != -1) || k.offset < 0 || k.length < 0) return;
    // A count of 10 gives the gaps 5, 2 and 1; 0 or 1 gives no pass.
    for (int gap = count / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < count; ++i) {
            for (int j = i - gap; j >= 0; j -= gap) {
                // Stopping here is enough, as the records further down this chain are already in
                // order.
                if (compare(records[j], records[j + gap], keys) <= 0) break;
                std::swap(records[j], records[j + gap]);
            }
        }
    }
}
