// The axis element of a view: which element draws a view's axis is the
// model interface's knowledge; the stand-in keeps it per view as a test
// sets it.
//
// Workload: one query per drawing start that hides the axis.
#include <map>
#include <utility>

#include "qzvmi1.h"
#include "vmi1_core.h"

namespace {
std::map<std::pair<int, int>, ElementPointer> g_view_axes;  // (model, view index) -> axis element
}  // namespace

extern "C" int C_meqry_getaxs(const ElementPointer* view, ElementPointer* axis) {
  if (!qz::vmi1::core::given("C_meqry_getaxs", {{view, "view"}, {axis, "axis"}})) return 1;
  const auto it = g_view_axes.find({view->model, view->index});
  *axis = it != g_view_axes.end() ? it->second : ElementPointer{view->model, 0};
  return it != g_view_axes.end() ? 0 : 1;
}

namespace qz::vmi1 {
void set_view_axis(const ElementPointer& view, const ElementPointer& axis) {
  g_view_axes[{view.model, view.index}] = axis;
}
void reset_view_axes() { g_view_axes.clear(); }
}  // namespace qz::vmi1
