// Model-interface stand-in: the view number of the current model, the byte
// in bits 8-15 of payload word 0 of its model-header record (element 1),
// where the view-number writer of the model layer puts it.
//
// Workload: one record read per call.
#include <cstdint>

#include "qzincl.h"
#include "qzvmi1.h"
#include "vmi1_core.h"

extern "C" int C_meqry_getview(int* view) {
  if (!qz::vmi1::core::given("C_meqry_getview", {{view, "view"}})) return 1;
  const ElementPointer header{MD.current(), 1};
  std::int32_t word = 0;
  if (C_mgqry_retrve_l(&header, 1, 0, &word) != 0) return 1;
  *view = static_cast<int>((static_cast<std::uint32_t>(word) >> 8) & 0xFFu);
  return 0;
}
