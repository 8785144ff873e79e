// Crossing of a line with a stored curve inside a range of places: the
// segments inside the range are searched in order with the segment crossing
// of the curve evaluation (C_intsc_lnxrp2), and the first crossing that the
// line's own range admits is taken.
#include <algorithm>
#include <cmath>

#include "qz_tolerance.h"
#include "qzut2.h"
#include "qzut2_lnxrp.h"

namespace {

// Searches of one segment for a crossing inside the line's range: each
// search gives the two first crossings of what is left of the segment.
constexpr int kSearchesPerSegment = 16;
// Step past a crossing found outside the line's range before searching on.
constexpr double kPastCrossing = 1e-9;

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
  const double s0 = std::min(line[3], line[4]), s1 = std::max(line[3], line[4]);
  const double base[2] = {line[2] * line[0], line[2] * line[1]};
  // Segment numbers from places kept inside the curve before they are cast.
  const double top = static_cast<double>(count) + 1.0;
  const int k0 = static_cast<int>(std::floor(std::clamp(from, 1.0, top)));
  const int k1 = std::min(count, static_cast<int>(std::floor(std::clamp(to, 1.0, top))));
  st = 1;
  for (int k = k0; k <= k1; ++k) {
    double bay[QZ_BAY_REALS] = {};
    if (C_splin_getbay(curve, k, bay) != 0) continue;
    double lo = std::clamp(from - k, 0.0, 1.0);
    const double hi = std::clamp(to - k, 0.0, 1.0);
    for (int search = 0; search < kSearchesPerSegment && lo <= hi; ++search) {
      double params[2] = {}, p1[2] = {}, p2[2] = {};
      int pair[2] = {}, found = 1;
      C_intsc_lnxrp2(base, line, bay, lo, hi, params, p1, p2, pair, &found);
      if (found != 0) break;
      for (int i = 0; i < 2; ++i) {
        const double* p = i == 0 ? p1 : p2;
        const double along = line[1] * p[0] - line[0] * p[1];
        if (mode == 1 && (along < s0 - res || along > s1 + res)) continue;
        if (point != nullptr) {
          point[0] = p[0];
          point[1] = p[1];
        }
        if (x != nullptr) *x = along;
        if (segment != nullptr) *segment = k;
        if (fraction != nullptr) *fraction = params[i];
        st = 0;
        return;
      }
      if (pair[0] <= 2) break;
      lo = params[1] + kPastCrossing;
    }
  }
}
