// Crossing of a line with a stored curve inside a range of places: samples
// each segment's polynomial form for a change of side of the line and
// refines it by bisection.
#include <algorithm>
#include <cmath>

#include "qz_tolerance.h"
#include "qzut2.h"
#include "qzut2_lnxrp.h"

namespace {

constexpr int kSamples = 32;      // steps per segment
constexpr int kBisections = 60;   // halvings of a bracketing step

struct Segment {
  double poly[QZ_BAY_REALS] = {};
};

// Signed distance of the segment's point at t from the line; false when the
// point cannot be evaluated.
bool my_side(const Segment& s, const double* line, double t, double& side, double* p) {
  int st = 1;
  C_splin_baypt(t, s.poly, p, &st);
  if (st != 0) return false;
  side = line[0] * p[0] + line[1] * p[1] - line[2];
  return std::isfinite(side);
}

}  // namespace

extern "C" void C_intsc_lnxrp(int mode, const double* line, const ElementPointer* curve, const double* range,
                              double* point, double* x, int* segment, double* fraction, int* status) {
  int dummy = 0;
  int& st = status != nullptr ? *status : dummy;
  st = 2;
  if ((mode != 0 && mode != 1) || line == nullptr || curve == nullptr) return;
  int count = 0, first = 0, last = 0;
  double first_param = 0.0, last_param = 0.0;
  int info = 1;
  C_splin_spinfo(curve, &count, &first, &first_param, &last, &last_param, &info);
  if (info != 0 || count < 1) return;
  double from = first + first_param, to = last + last_param;
  if (range != nullptr) {
    from = range[0] + range[1];
    to = range[2] + range[3];
  }
  if (!std::isfinite(from) || !std::isfinite(to)) return;
  if (to < from) std::swap(from, to);
  const double res = qz::geom::resolution();
  // Segment numbers from places kept inside the curve before they are cast.
  const double top = static_cast<double>(count) + 1.0;
  const int k0 = static_cast<int>(std::floor(std::clamp(from, 1.0, top)));
  const int k1 = std::min(count, static_cast<int>(std::floor(std::clamp(to, 1.0, top))));
  st = 1;
  for (int k = k0; k <= k1; ++k) {
    double bay[QZ_BAY_REALS] = {};
    int got = 1;
    C_splin_getbay(curve, k, bay, &got);
    if (got != 0) continue;
    Segment s;
    C_splin_blnbay(bay, s.poly);
    const double lo = std::clamp(from - k, 0.0, 1.0), hi = std::clamp(to - k, 0.0, 1.0);
    if (hi < lo) continue;
    double p0[2] = {}, p1[2] = {};
    double t0 = lo, f0 = 0.0;
    if (!my_side(s, line, t0, f0, p0)) continue;
    for (int i = 1; i <= kSamples; ++i) {
      double t1 = lo + (hi - lo) * i / kSamples, f1 = 0.0;
      if (!my_side(s, line, t1, f1, p1)) break;
      if ((f0 <= 0.0 && f1 >= 0.0) || (f0 >= 0.0 && f1 <= 0.0)) {
        // Refine the bracket [t0, t1].
        double a = t0, fa = f0, b = t1;
        double pm[2] = {p0[0], p0[1]};
        double tm = f0 == 0.0 ? t0 : t1;
        if (f0 != 0.0 && f1 != 0.0) {
          for (int n = 0; n < kBisections; ++n) {
            tm = 0.5 * (a + b);
            double fm = 0.0;
            if (!my_side(s, line, tm, fm, pm)) break;
            if ((fa < 0.0) == (fm < 0.0)) {
              a = tm;
              fa = fm;
            } else {
              b = tm;
            }
          }
        }
        double fm = 0.0;
        if (my_side(s, line, tm, fm, pm)) {
          const double along = line[1] * pm[0] - line[0] * pm[1];
          const double s0 = std::min(line[3], line[4]), s1 = std::max(line[3], line[4]);
          if (mode == 0 || (along >= s0 - res && along <= s1 + res)) {
            if (point != nullptr) {
              point[0] = pm[0];
              point[1] = pm[1];
            }
            if (x != nullptr) *x = along;
            if (segment != nullptr) *segment = k;
            if (fraction != nullptr) *fraction = tm;
            st = 0;
            return;
          }
        }
      }
      t0 = t1;
      f0 = f1;
      p0[0] = p1[0];
      p0[1] = p1[1];
    }
  }
}
