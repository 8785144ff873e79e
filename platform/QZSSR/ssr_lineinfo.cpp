// Display stand-in: the displayed part of a straight line (see qzssr.h).
//
// Workload: one call per picked line.
#include <array>
#include <optional>

#include "qzssr.h"

namespace {
std::optional<std::array<double, 4>> g_part;
}  // namespace

extern "C" int SSR_ssr_GetDisplayInfo(const int* type, const double* data, double* rectangle) {
  qz::display::record("SSR_ssr_GetDisplayInfo", {type != nullptr ? *type : 0}, nullptr);
  if (type == nullptr || *type != 2 || data == nullptr || rectangle == nullptr) return 1;
  if (g_part) {
    for (int i = 0; i < 4; ++i) rectangle[i] = (*g_part)[static_cast<std::size_t>(i)];
    return 0;
  }
  const double a = data[0], b = data[1], c = data[2];
  rectangle[0] = c * a + data[3] * b;
  rectangle[1] = c * b - data[3] * a;
  rectangle[2] = c * a + data[4] * b;
  rectangle[3] = c * b - data[4] * a;
  return 0;
}

namespace qz::display {
void set_displayed_part(double x1, double y1, double x2, double y2) { g_part = std::array<double, 4>{x1, y1, x2, y2}; }
void reset_displayed_part() { g_part.reset(); }
}  // namespace qz::display
