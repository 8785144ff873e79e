// Helpers for tests of view chains: read a holder's chain triples and walk
// a chain through the down pointers.
#pragma once

#include <cstdint>
#include <vector>

#include "support/qz_model.h"

namespace qz::test {

// Word k (0 first, 1 last, 2 mark) of chain c (1 to 8) of holder v.
inline std::int32_t triple(const RawModel& m, std::int32_t v, int c, int k) {
  return m.d(m.h(v + 7) + 2 + 3 * (c - 1) + k);
}

// The elements of chain c of holder v, first to last (stops after the
// header end's worth of steps on a damaged chain).
inline std::vector<std::int32_t> chain(const RawModel& m, std::int32_t v, int c) {
  std::vector<std::int32_t> out;
  for (std::int32_t e = triple(m, v, c, 0); e != v && e > 0 && out.size() < 10000; e = m.h(e + 11)) out.push_back(e);
  return out;
}

}  // namespace qz::test
