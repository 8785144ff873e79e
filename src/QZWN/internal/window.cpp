// Shared steps of the window services (see window.h).
#include "QZWN/internal/window.h"

#include <cmath>

#include "qzdwm.h"
#include "qzssr.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::wn {

DwmModelInfo read_record() {
  DwmModelInfo r{};
  DWM_mwh_QueryModelInfo(&r);
  dwm::set_real(r, dwm::kScaleWord, clamp_scale(dwm::real(r, dwm::kScaleWord)));
  return r;
}

bool hold_kept_scale() {
  DwmModelInfo kept{};
  DWM_mwh_QueryModelInfo(&kept);
  const double scale = dwm::real(kept, dwm::kScaleWord);
  if (scale == clamp_scale(scale)) return false;
  write_record(read_record());
  return true;
}
void write_record(const DwmModelInfo& record) { DWM_mwh_SetModelInfo(record); }

Point centre_of(const DwmModelInfo& r) { return {dwm::real(r, dwm::kCentreXWord), dwm::real(r, dwm::kCentreYWord)}; }
double rotation_of(const DwmModelInfo& r) { return dwm::real(r, dwm::kRotationWord); }
double clamp_scale(double s) {
  if (std::isnan(s)) return 1.0;
  if (s < kMinScale) return kMinScale;
  if (s > kMaxScale) return kMaxScale;
  return s;
}

double scale_of(const DwmModelInfo& r) { return dwm::real(r, dwm::kScaleWord); }
void set_centre(DwmModelInfo& r, Point c) {
  dwm::set_real(r, dwm::kCentreXWord, c.x);
  dwm::set_real(r, dwm::kCentreYWord, c.y);
}

std::array<double, 2> window_size() {
  std::array<double, 2> size{0.0, 0.0};
  DWM_mwh_QueryWindowSize(size.data());
  return size;
}

int redraw(const DwmModelInfo& r) {
  ElementPointer reference{0, 0};
  DWM_mwh_ConvertVudet(r.w[dwm::kModelWord], r.w[dwm::kPageWord], &reference);
  return SSR_ssr_DrawAllElement(0, &reference, r.w[dwm::kDrawWord]);
}

Outline frame(Point m, double w, double h, double c, double s) {
  const Point a{w / 2.0 * c, w / 2.0 * s};
  const Point b{h / 2.0 * s, -h / 2.0 * c};
  const Point p0{m.x + a.x + b.x, m.y + a.y + b.y};
  return {p0, Point{m.x - a.x + b.x, m.y - a.y + b.y}, Point{m.x - a.x - b.x, m.y - a.y - b.y},
          Point{m.x + a.x - b.x, m.y + a.y - b.y}, p0};
}

bool store_outline(const Outline& points, int style, ElementPointer& out) {
  constexpr int kOutlineType = 21;
  std::array<std::int32_t, 11> values{};
  values[0] = kOutlineType;
  values[2] = 1;  // shown
  values[3] = style;
  std::array<double, 11> reals{};
  reals[0] = static_cast<double>(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    reals[1 + 2 * i] = points[i].x;
    reals[2 + 2 * i] = points[i].y;
  }
  int options = 0, status = 1;
  out = {0, 0};
  C_mgcrt_mflthrou(1);
  C_mgcrt_stoelt(values.data(), static_cast<int>(reals.size()), reals.data(), &options, &out, &status);
  if (status != 0 || out.index == 0) {
    out = {0, 0};
    return false;
  }
  return true;
}

void erase_outline(const ElementPointer& e) {
  int status = 0;
  C_mgers_erasee(&e, &status);
}

}  // namespace qz::wn
