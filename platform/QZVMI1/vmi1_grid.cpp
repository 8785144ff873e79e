// Grid and view-axis lookups of the model-interface stand-in: the drawing's
// grid element (the live element of type kGridType in the active model;
// the stand-in's own choice of type, kept out of every view chain) and the
// axis record of the active view built from the saved view state.
//
// Workload: one scan of the header array per lookup.
#include <cmath>

#include "qzvmi1.h"
#include "vmi1_core.h"

namespace core = qz::vmi1::core;

extern "C" {

int C_meqry_grdptr(int, ElementPointer* grid) {
  if (!core::given("C_meqry_grdptr", {{grid, "grid"}})) return 1;
  *grid = {MD.active(), 0};
  core::Model md;
  if (!core::open_model(MD.active(), md)) return 1;
  for (std::int32_t h = 1; h < md.header_end(); h += core::kHeaderWords) {
    if (core::live(md, h) && core::type_of(md, h) == qz::vmi1::kGridType) {
      grid->index = h;
      return 0;
    }
  }
  return 1;
}

void C_meqry_getax(int* axis_number, double* axis) {
  if (!core::given("C_meqry_getax", {{axis_number, "axis_number"}, {axis, "axis"}})) return;
  *axis_number = 1;
  const qz::vmi1::ViewState& v = qz::vmi1::view_state();
  axis[0] = v.origin_x;
  axis[1] = v.origin_y;
  axis[2] = std::cos(v.angle);
  axis[3] = std::sin(v.angle);
  axis[4] = v.scale;
}

}  // extern "C"
