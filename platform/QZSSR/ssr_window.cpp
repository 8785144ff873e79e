// Display service stand-in: the whole-window redraw (recorded, failing on
// request) and the linear conversion between model and device coordinates
// of the current window.
//
// Workload: one call per redraw or conversion.
#include <cmath>

#include "dwm_record.h"
#include "qzdwm.h"
#include "qzssr.h"

namespace {

int g_draw_failures = 0;

// The current window's frame: centre, axis direction (c, s) and pixels per
// model unit. False when the window has no size.
struct Frame {
  double cx, cy, c, s, k;
};
bool current_frame(Frame& f) {
  const DwmModelInfo r = qz::dwm::model_info();
  double size[2] = {0.0, 0.0};
  DWM_mwh_QueryWindowSize(size);
  if (!(size[0] > 0.0) || !std::isfinite(size[0])) return false;
  const double rotation = qz::dwm::real(r, qz::dwm::kRotationWord);
  f = {qz::dwm::real(r, qz::dwm::kCentreXWord), qz::dwm::real(r, qz::dwm::kCentreYWord), std::cos(-rotation),
       std::sin(-rotation), qz::display::kDeviceWidth / size[0]};
  return true;
}

}  // namespace

extern "C" int SSR_ssr_DrawAllElement(int mode, const ElementPointer* reference, int argument) {
  qz::display::record("SSR_ssr_DrawAllElement", {mode, argument}, reference);
  if (g_draw_failures > 0) {
    --g_draw_failures;
    return 0;
  }
  return 1;
}

extern "C" int SSR_misc_ConvertPapDev(double point[2]) {
  Frame f{};
  if (point == nullptr || !current_frame(f)) return 1;
  const double dx = point[0] - f.cx, dy = point[1] - f.cy;
  const double u = f.c * dx + f.s * dy;   // along the window's horizontal axis
  const double v = -f.s * dx + f.c * dy;  // along its vertical axis, upwards
  point[0] = qz::display::kDeviceWidth / 2.0 + u * f.k;
  point[1] = qz::display::kDeviceHeight / 2.0 - v * f.k;
  return 0;
}

extern "C" int SSR_misc_ConvertDevPap(double point[2]) {
  Frame f{};
  if (point == nullptr || !current_frame(f)) return 1;
  const double u = (point[0] - qz::display::kDeviceWidth / 2.0) / f.k;
  const double v = (qz::display::kDeviceHeight / 2.0 - point[1]) / f.k;
  point[0] = f.cx + f.c * u - f.s * v;
  point[1] = f.cy + f.s * u + f.c * v;
  return 0;
}

namespace qz::display {
void fail_draw_all(int count) { g_draw_failures = count > 0 ? count : 0; }
void reset_window_display() { g_draw_failures = 0; }
}  // namespace qz::display
