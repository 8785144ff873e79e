// End trimming of a corner element: rewrites a line's parameter range, an
// arc's angles, a curve's shown range or one point of a multi-line so that
// the element ends at a new end point, keeping the part on one side of it.
//
// Workload: one or two calls per corner; each reads and writes one record.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_corner.h"
#include "qz_tolerance.h"
#include "qzincl_corner.h"
#include "qzut2.h"
#include "qzut3_math.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {
namespace ut = qz::corner::ut;

constexpr int kNotOnElement = 1;
constexpr int kCannotTrim = 2;

constexpr int kTrimMode = 4;
// Values copied into UTLTY at most, and those of a multi-line segment.
constexpr int kMaxValues = 10;
constexpr int kSegmentValues = 2;
// Slack of an arc's end beyond one turn from its start.
constexpr double kTurnSlack = 0.0001;
constexpr std::size_t kUtltyBytes = decltype(UTLTY)::kBytes;

// (s, u) lies before (s2, u2) along a curve.
bool before(int s, double u, int s2, double u2) { return s < s2 || (s == s2 && u < u2); }

// The arc's angles after the new end, as the trimming keeps them: reals 3
// and 4 of `v`. False when the kept arc is shorter than the resolution.
bool trim_arc(double* v, double a, int side, double resolution) {
  const double radius = v[2];
  double& start = v[3];
  double& end = v[4];
  if (side == 1) {
    start = a;
  } else {
    // The new end at the arc's own start keeps the whole circle; the two
    // angles are compared modulo a turn, so that a start of pi trimmed at
    // an angle that comes back as -pi is still its own start.
    if (std::fabs(std::remainder(start - a, qz::geom::kTwoPi)) * radius <= resolution) {
      start = 0.0;
      end = qz::geom::kTwoPi;
      return true;
    }
    end = a;
  }
  if (start > qz::geom::kPi) start -= qz::geom::kTwoPi;
  if (start >= qz::geom::kPi) {
    start -= qz::geom::kTwoPi;
    end -= qz::geom::kTwoPi;
  }
  if (end > start + qz::geom::kTwoPi + kTurnSlack) end -= qz::geom::kTwoPi;
  if (end < start) end += qz::geom::kTwoPi;
  return !(std::fabs(end - start) * radius < resolution);
}

// The curve's range after the new end into v[0..3]. False when newEnd has
// no place on the curve.
bool trim_curve(const ElementPointer* e, int subtype, const double* newEnd, int side, double* v) {
  int n = 0, s0 = 0, s1 = 0, st = 0;
  double u0 = 0.0, u1 = 0.0;
  C_splin_spinfo(e, &n, &s0, &u0, &s1, &u1, &st);
  if (st != 0) return false;
  double foot[2], tangent[2], uT = 0.0;
  int sT = 0;
  C_splin_ptxrp(newEnd, e, newEnd, foot, tangent, &sT, &uT, &st);
  if (st != 0) return false;
  const bool closed = subtype == kEllipse;
  if (side == 0) {
    if (closed && before(sT, uT, s0, u0)) {
      s0 = 1;
      u0 = 0.0;
    }
    s1 = sT;
    u1 = uT;
  } else {
    if (closed && before(s1, u1, sT, uT)) {
      s1 = n;
      u1 = 1.0;
    }
    s0 = sT;
    u0 = uT;
  }
  v[0] = s0;
  v[1] = u0;
  v[2] = s1;
  v[3] = u1;
  return true;
}

// Moves the multi-line point that trimming segment `segment` moves.
int trim_multi_line(const ElementPointer* e, int segment, int side, const double* newEnd) {
  double work[2] = {0.0, 0.0}, line[5];
  int count = 0, st = 0;
  C_meqry_mlmkln(2, e, work, &count, line, &st);
  if (st != kSegmentFound) return kCannotTrim;
  int point = 0;
  if (segment == 1 && count == 1)
    point = side == 0 ? 2 : 1;
  else if (segment == 1)
    point = 1;
  else
    point = segment + 1;
  C_mgrpl_replce(e, 2, 2 * point - 1, newEnd);
  return kDone;
}
}  // namespace

extern "C" void C_fkcn1_cnends(int mode, ElementPointer* element, int slot, const double newEnd[2],
                               const double* /*refA*/, const double* /*refB*/, int segment, int* side,
                               const double* /*segmentPick*/, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  st = kCannotTrim;
  if (mode != kTrimMode || element == nullptr || newEnd == nullptr || side == nullptr) return;
  int type = 0, subtype = 0, shown = 0, length = 0;
  if (C_mgqry_gethdr(element, &type, &subtype, &shown, &length) != 0) return;
  if (type != kLine && type != kArc && type != kCurve && type != kMultiLine) return;

  double v[kMaxValues] = {};
  int n = length / 2;
  if (type == kMultiLine) {
    double work[2] = {0.0, 0.0}, line[5];
    int number = segment, found = 0;
    C_meqry_mlmkln(3, element, work, &number, line, &found);
    if (found != kSegmentFound) return;
    std::copy(line, line + 5, v);
    n = kSegmentValues;
  } else {
    n = std::min(n, kMaxValues);
    if (n < 1 || C_mgqry_retrve(element, n, 0, v) != 0) return;
  }
  if (slot < 1 || ut::value_byte(static_cast<std::size_t>(slot), static_cast<std::size_t>(n)) > kUtltyBytes)
    return;
  for (int i = 0; i < n; ++i)
    UTLTY.set_real(ut::value_byte(static_cast<std::size_t>(slot), static_cast<std::size_t>(i)), v[i]);

  const double resolution = qz::geom::resolution();
  switch (type) {
    case kLine:
    case kMultiLine: {
      if (type == kLine && n < 5) return;
      const double s = v[1] * newEnd[0] - v[0] * newEnd[1];
      if (*side == 0)
        v[4] = s;
      else
        v[3] = s;
      if (v[4] < v[3]) std::swap(v[3], v[4]);
      break;
    }
    case kArc: {
      if (n < 5) return;
      const double a = C_func1_atanx(newEnd[1] - v[1], newEnd[0] - v[0]);
      if (!trim_arc(v, a, *side, resolution)) {
        st = kNotOnElement;
        return;
      }
      break;
    }
    case kCurve: {
      if (!trim_curve(element, subtype, newEnd, *side, v)) {
        st = kNotOnElement;
        return;
      }
      C_mgrpl_replce(element, 4, 0, v);
      st = kDone;
      return;
    }
  }
  if (type == kMultiLine) {
    st = trim_multi_line(element, segment, *side, newEnd);
    return;
  }
  C_mgrpl_replce(element, n, 0, v);
  st = kDone;
}
