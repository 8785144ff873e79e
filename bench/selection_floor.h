// The floor of the selection walks: a scan of the temporary-list bitmap of
// every selection page (bitmap words 800 to 999, most significant bit
// first) that hands each set bit, as the element pointer of its slot, to a
// function through a pointer the compiler cannot see through, with the
// arguments of a walk step.
//
// Workload: one pass over the pages per call.
#pragma once

#include <cstdint>

#include "qzincl.h"
#include "qztypes.h"

namespace qz::bench {

using WalkStep = void (*)(const ElementPointer* previous, ElementPointer* next);

inline void empty_step(const ElementPointer* /*previous*/, ElementPointer* /*next*/) {}
inline WalkStep volatile g_empty_step = empty_step;

// Calls the empty step once per member of the temporary list of the current
// model; returns the members met.
inline long walk_temporary_bits() {
  long met = 0;
  ElementPointer prev{MD.current(), 0}, next{MD.current(), 0};
  WalkStep call = g_empty_step;
  int base = 0;
  for (const GroupBitPage* p = &GPLIST; p != nullptr; p = p->next, base += GroupBitPage::kSlotsPerPage) {
    for (int i = 800; i < 1000; ++i) {
      for (std::uint32_t w = p->bits[i]; w != 0; w &= ~(0x80000000u >> __builtin_clz(w))) {
        const int r = 32 * (i - 800) + __builtin_clz(w);
        next.index = 12 * (base + r) + 1;
        call(&prev, &next);
        prev = next;
        ++met;
      }
    }
  }
  return met;
}

}  // namespace qz::bench
