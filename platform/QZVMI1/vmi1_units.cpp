// Model-interface stand-in: the units value of the current model (payload
// words 1-2 of its model-header record, element 1).
//
// Workload: one record read per call.
#include <cstring>

#include "qzincl.h"
#include "qzvmi1.h"
#include "vmi1_core.h"

extern "C" int C_meqry_getupi(double* units) {
  if (!qz::vmi1::core::given("C_meqry_getupi", {{units, "units"}})) return 1;
  const ElementPointer header{MD.current(), 1};
  std::int32_t words[2] = {};
  if (C_mgqry_retrve_l(&header, 2, 1, words) != 0) return 1;
  std::memcpy(units, words, sizeof *units);
  return 0;
}
