// Shared steps of the window services (see window.h).
#include "QZWN/internal/window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/model_range.h"

#include "qzdwm.h"
#include "qzssr.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::wn {

namespace {

// A kept coordinate held to the model's range; no number becomes 0.
double hold_coordinate(double v) {
  // Tested first because std::clamp would hand a NaN back unchanged.
  if (std::isnan(v)) return 0.0;
  return std::clamp(v, -model::kModelLimit, model::kModelLimit);
}

// The record with its centre, rotation and scale held.
DwmModelInfo held(DwmModelInfo r) {
  set_centre(r, hold_centre(centre_of(r)));
  dwm::set_real(r, dwm::kRotationWord, hold_rotation(rotation_of(r)));
  dwm::set_real(r, dwm::kScaleWord, clamp_scale(scale_of(r)));
  return r;
}

// Compares the stored bits, so a NaN equals itself and 0.0 differs from -0.0, unlike with ==.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

Point hold_centre(Point c) { return {hold_coordinate(c.x), hold_coordinate(c.y)}; }
double hold_rotation(double rotation) { return std::isfinite(rotation) ? rotation : 0.0; }
bool holds_window(Point centre, double rotation) {
  return model::within_model(centre.x) && model::within_model(centre.y) && std::isfinite(rotation);
}

// Only the returned copy is held; the window keeps its own values until a writer stores the
// record.
DwmModelInfo read_record() {
  DwmModelInfo r{};
  DWM_mwh_QueryModelInfo(&r);
  return held(r);
}

bool hold_kept_window() {
  DwmModelInfo kept{};
  // Queried directly, since read_record would return values already held and the comparison below
  // could find no difference.
  DWM_mwh_QueryModelInfo(&kept);
  const DwmModelInfo h = held(kept);
  bool same = true;
  for (const std::size_t word : {dwm::kCentreXWord, dwm::kCentreYWord, dwm::kRotationWord, dwm::kScaleWord})
    same = same && same_bits(dwm::real(kept, word), dwm::real(h, word));
  if (same) return false;
  // h already has its centre, rotation and scale held, so it needs no pass through write_record.
  DWM_mwh_SetModelInfo(h);
  return true;
}

bool write_record(const DwmModelInfo& record) {
  // Centre and rotation are refused rather than corrected, while a bad scale is only clamped: a
  // record with scale 0 is written with 0.001.
  if (!holds_window(centre_of(record), rotation_of(record))) return false;
  DwmModelInfo r = record;
  dwm::set_real(r, dwm::kScaleWord, clamp_scale(scale_of(r)));
  DWM_mwh_SetModelInfo(r);
  return true;
}

Point centre_of(const DwmModelInfo& r) { return {dwm::real(r, dwm::kCentreXWord), dwm::real(r, dwm::kCentreYWord)}; }
double rotation_of(const DwmModelInfo& r) { return dwm::real(r, dwm::kRotationWord); }
double clamp_scale(double s) {
  // A NaN fails both comparisons below and would otherwise be returned as it is.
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

// With m = (0, 0), w = 4, h = 2 and (c, s) = (1, 0), a is (2, 0) and b is (0, -1), so the corners
// run (2, -1), (-2, -1), (-2, 1), (2, 1) and back to (2, -1).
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
  // Eleven reals are the point count and five x, y pairs; point i goes to places 1 + 2i and 2 +
  // 2i, so the last one fills 9 and 10. Another number of points needs another size here.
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
  // Index 0 counts as a failure even with a good status, so a true result comes with a non-zero
  // index to erase later.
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
