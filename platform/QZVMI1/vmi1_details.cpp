// Detail lookups of the model-interface stand-in: the detail with a given
// number (details numbered 1, 2, ... in header order of the current model,
// as the window manager numbers its detail pages).
//
// Workload: one linear scan of the header array per call.
#include "qzvmi1.h"

#include "vmi1_core.h"

namespace core = qz::vmi1::core;

extern "C" {

void C_meqry_dcheck(const int* number, ElementPointer* detail, int* status) {
  if (!core::given("C_meqry_dcheck", {{number, "number"}, {detail, "detail"}, {status, "status"}})) {
    if (status != nullptr) *status = 1;
    return;
  }
  *status = 1;
  *detail = {MD.current(), 0};
  core::Model md;
  if (*number < 1 || !core::current_model(md)) return;
  int k = 0;
  for (std::int32_t h = 1; h < md.header_end(); h += core::kHeaderWords) {
    if (!core::live(md, h) || core::type_of(md, h) != 3007) continue;
    if (++k == *number) {
      detail->index = h;
      *status = 0;
      return;
    }
  }
}

}  // extern "C"
