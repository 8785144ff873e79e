// Stand-in for the host's model interface: element queries, creation and
// traversal over the element storage of the open models.
//
// Queries read the element's own model through its MD slot, so they work on
// any open model without making it current. A query on an element that lies
// outside its model's header array answers 0.
//
// Workload: every function module queries elements one at a time.
#pragma once

#include <cstdint>

#include "qztypes.h"

extern "C" {
// Element type (header halfword 2h); 0 when the element is not in its model.
int C_mgqry_getgt(const ElementPointer* element);
// View pointer (header word h + 5); 0 when the element is not in its model.
int C_mgqry_getvwptr(const ElementPointer* element);
// Header index of the part that is open (current) in `model`, 0 when none.
int C_mgqry_getmcurp(int model);
// Copies n payload words of the element's data record from 0-based payload
// word i into out. Result: 0, or 1 when the element or the run lies outside
// its model's arrays (out is left untouched).
int C_mgqry_retrve_l(const ElementPointer* element, int n, int i, int32_t* out);
}

namespace qz::vmi1 {
// Opens part `h` in `model` (0 closes it), as the parts libraries do.
void set_current_part(int model, int h);
// Forgets every open part (for tests).
void reset();
}  // namespace qz::vmi1
