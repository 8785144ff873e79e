// Part instances for the nesting tests and the fuzz target of the nesting
// services: an instance (type 3410) whose owning part element (type 2003)
// lies in the active view or detail, the instance itself in no chain, its
// eight chains empty (each triple naming the instance) and payload word 30
// naming the part.
//
// Workload: a few instances per model.
#pragma once

#include <cstdint>
#include <vector>

#include "qzincl.h"
#include "qztypes.h"
#include "qzvmi1.h"
#include "support/qz_model.h"

namespace qz::test {

struct PartInstance {
  ElementPointer instance;  // {model, 0} when the model interface refused it
  ElementPointer part;      // its owning part
};

inline PartInstance store_part_instance(const RawModel& raw, int subtype) {
  const std::int32_t pv[QZ_HEADER_VALUES] = {2003, 0, 1};
  const double pd[4] = {0, 0, 1, 0};
  ElementPointer part{};
  int st = -1;
  int work = 0;  // the stores' work word, not read
  C_mgcrt_stoelm(pv, 4, pd, &work, &part, &st);
  if (st != 0) return {{raw.model, 0}, {raw.model, 0}};
  // Stored with no active view or detail, the instance joins no chain.
  const std::int32_t w5 = MODEL.word(5), w6 = MODEL.word(6);
  MODEL.word(5) = MODEL.word(6) = 0;
  const std::int32_t iv[QZ_HEADER_VALUES] = {3410, subtype, 1};
  std::vector<std::int32_t> payload(31, 0);
  ElementPointer inst{};
  C_mgcrt_stoelm_l(iv, 31, payload.data(), &work, &inst, &st);
  MODEL.word(5) = w5;
  MODEL.word(6) = w6;
  if (st != 0) return {{raw.model, 0}, part};
  const std::int32_t d = raw.h(inst.index + 7);
  for (int k = 0; k < 24; ++k) raw.set_d(d + 2 + k, inst.index);
  raw.set_d(d + 2 + 30, part.index);
  return {inst, part};
}

}  // namespace qz::test
