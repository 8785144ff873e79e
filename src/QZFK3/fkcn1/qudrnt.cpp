// Corner quadrant resolution: which part of a corner element, on either
// side of its new end point, is the one to keep. The answer compares the
// end point with a reference position on the kept part: the caller's
// (UTLTY A) for one element, or, for both elements of a corner, the
// tangent points of a tiny fillet in the quadrant that UTLTY A and B pick.
//
// Workload: one or two calls per corner; at most two working lines, one
// working point per element and one tiny fillet.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_corner.h"
#include "QZFK3/internal/fkcn1_steps.h"
#include "common/model_word.h"
#include "qz_tolerance.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzssr.h"
#include "qzut2.h"
#include "qzut3_math.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

namespace fk3 = qz::fk3;
namespace cn = qz::corner::cn;
namespace ut = qz::corner::ut;

struct Point {
  double x = 0.0, y = 0.0;
};

Point utility_point(std::size_t byte) { return {UTLTY.real(byte), UTLTY.real(byte + 8)}; }
void set_utility_point(std::size_t byte, const Point& p) {
  UTLTY.set_real(byte, p.x);
  UTLTY.set_real(byte + 8, p.y);
}

double squared(double dx, double dy) { return dx * dx + dy * dy; }

// Side flag of a curve: the reference towards lower places than P.
int curve_side(const ElementPointer* curve, const double P[2], const Point& U, int* side) {
  double foot[2];
  int sP = 0, sU = 0, st = 0;
  double uP = 0.0, uU = 0.0;
  C_splin_ptxrp(P, curve, P, foot, nullptr, &sP, &uP, &st);
  if (st != 0) return kNoAnswer;
  const double u[2] = {U.x, U.y};
  C_splin_ptxrp(u, curve, u, foot, nullptr, &sU, &uU, &st);
  if (st != 0) return kNoAnswer;
  *side = (sU < sP || (sU == sP && uU < uP)) ? 1 : 0;
  if (C_mgqry_getsgt(curve) == kEllipse && std::fabs((sP + uP) - (sU + uU)) > fk3::kEllipseWrap) *side = 1 - *side;
  return kDone;
}

// Side flag of a line (or multi-line segment) with the foot F of the
// reference.
int line_side(const double E1[2], const double E2[2], const double P[2], const double F[2], double tol) {
  const double L = std::hypot(E1[0] - E2[0], E1[1] - E2[1]);
  const double d1 = std::hypot(E1[0] - P[0], E1[1] - P[1]);
  const double d2 = std::hypot(E2[0] - P[0], E2[1] - P[1]);
  if (d1 < tol || d2 < tol || L < d1 || L < d2) return d2 <= d1 ? 1 : 0;
  const double b1 = C_func1_atanx(P[1] - E1[1], P[0] - E1[0]);
  const double b2 = C_func1_atanx(P[1] - F[1], P[0] - F[0]);
  const double diff = std::fabs(b1 - b2);
  return diff < fk3::kQuadrantAngle || std::fabs(qz::geom::kTwoPi - diff) < fk3::kQuadrantAngle ? 1 : 0;
}

// Side flag of an arc with the point F of the reference on it.
int arc_side(const ElementPointer* arc, const double P[2], const double F[2], int* side) {
  double A[5];
  if (C_mgqry_retrve(arc, 5, 0, A) != 0) return kNoAnswer;
  double s = A[3], e = A[4];
  double a = fk3::angle_0_2pi(P[1] - A[1], P[0] - A[0]);
  if (s < 0.0) {
    s += qz::geom::kTwoPi;
    e += qz::geom::kTwoPi;
  } else if (e <= 0.0) {
    e += qz::geom::kTwoPi;
  }
  if (a < s) a += qz::geom::kTwoPi;
  if (e <= a) {
    double f = fk3::angle_0_2pi(F[1] - A[1], F[0] - A[0]);
    if (f < s) f += qz::geom::kTwoPi;
    *side = f <= a ? 1 : 0;
    if (std::fabs(a - f) > qz::geom::kPi) *side = 1 - *side;
  } else {
    const double ap = fk3::angle_0_2pi(P[1] - A[1], P[0] - A[0]);
    double f = fk3::angle_0_2pi(F[1] - A[1], F[0] - A[0]);
    if (f < ap) f += qz::geom::kTwoPi;
    *side = (f < ap || f > ap + qz::geom::kPi) ? 1 : 0;
  }
  return kDone;
}

// The side flag of one element around P against the reference U.
int examine(const ElementPointer* element, const double P[2], const Point& U, double tol, int* side) {
  const int type = C_mgqry_getgt(element);
  if (type == kCurve) return curve_side(element, P, U, side);

  // The point of the element that belongs to the reference.
  static const auto header = qz::corner::header_values(kPoint, 0, 0);
  const double u[2] = {U.x, U.y};
  ElementPointer mark{};
  int st = 0;
  C_mgcrt_stoelm(header.data(), 2, u, qz::vmi::Word{}, &mark, &st);
  if (st != 0) return kQuadrantNotStored;
  const Point A = utility_point(ut::kReferenceAByte), B = utility_point(ut::kReferenceBByte);
  const double a[2] = {A.x, A.y}, b[2] = {B.x, B.y};
  double F[2];
  C_intsc_point(element, &mark, a, b, F, &st);
  int erased = 0;
  C_mgers_erasee(&mark, &erased);

  double E1[2], E2[2];
  int ends = 0;
  if (type == kLine) {
    double d1[2], d2[2];
    C_mgqry_endpts(element, E1, E2, d1, d2, &ends);
  } else {
    C_mgqry_ends(element, E1, E2, &ends);
  }
  if (st == 1) {
    if (ends != 0) return kNoAnswer;
    *side = squared(E1[0] - U.x, E1[1] - U.y) <= squared(E2[0] - U.x, E2[1] - U.y) ? 1 : 0;
    return kDone;
  }
  if (st != 0 || ends != 0 || type == kPoint) return kNoAnswer;
  if (type == kLine) {
    *side = line_side(E1, E2, P, F, tol);
    return kDone;
  }
  if (type == kArc) return arc_side(element, P, F, side);
  return kNoAnswer;
}

int resolve_sides(int mode, ElementPointer* first, ElementPointer* second, const double P[2], int* side1,
                  int* side2, double tol) {
  if (mode == 1) return examine(first, P, utility_point(ut::kReferenceAByte), tol, side1);

  const Point A = utility_point(ut::kReferenceAByte), B = utility_point(ut::kReferenceBByte);
  const double refs[4] = {A.x, A.y, B.x, B.y};
  double arc[5], corner[2], T1[2], T2[2];
  int no_meet = 0, st = 0;
  C_fkcn1_cornr2(first, second, 0, 0, &no_meet, tol, refs, arc, corner, T1, T2, &st);
  if (st != 0) return st == kSolverNotStored ? kQuadrantNotStored : kNoAnswer;
  const Point t1{T1[0], T1[1]}, t2{T2[0], T2[1]};
  set_utility_point(ut::kReferenceAByte, t1);
  set_utility_point(ut::kReferenceBByte, t1);
  st = examine(first, P, t1, tol, side1);
  if (st != kDone) return st;
  set_utility_point(ut::kReferenceAByte, t2);
  set_utility_point(ut::kReferenceBByte, t2);
  st = examine(second, P, t2, tol, side2);
  if (st != kDone) return st;
  set_utility_point(ut::kReferenceAByte, A);
  set_utility_point(ut::kReferenceBByte, A);
  return kDone;
}

// The segment pick of a multi-line: the fillet's first element's, else the
// second's.
void segment_pick_of(const ElementPointer* element, double pick[2]) {
  const ElementPointer first = qz::corner::pointer_at(CNCOM, cn::kFirstElementByte);
  const std::size_t byte = first.model == element->model && first.index == element->index
                               ? cn::kFirstSegmentPickByte
                               : cn::kSecondSegmentPickByte;
  pick[0] = CNCOM.real(byte);
  pick[1] = CNCOM.real(byte + 8);
}

}  // namespace

extern "C" void C_fkcn1_qudrnt(int mode, ElementPointer* first, ElementPointer* second, const double P[2],
                               int* side1, int* side2, int* status) {
  const double tol = std::max(fk3::kQuadrantTolerance * SSR_qval_MMUnits(), qz::geom::resolution());
  fk3::SegmentLine line1, line2;
  double pick[2];
  segment_pick_of(first, pick);
  int st = line1.replace(first, pick, fk3::SegmentLine::Store::hidden);
  if (st == 0 && mode == 0) {
    segment_pick_of(second, pick);
    st = line2.replace(second, pick, fk3::SegmentLine::Store::hidden);
  }
  if (st != 0) {
    *status = st == kNotStored ? kQuadrantNotStored : kNoAnswer;
    return;
  }
  *status = resolve_sides(mode, first, second, P, side1, side2, tol);
}
