// Classification of an existing fillet arc between its two neighbours, so
// that corner modify can rebuild it the same way: a plain fillet, one that
// runs round the outside, or one at a corner that lies beyond the arc; and
// the reference position that tells the fillet solver the side.
//
// Workload: one call per corner that corner modify examines.
#include <cmath>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_steps.h"
#include "qz_tolerance.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi1.h"

namespace {

// lnxcr3: the construction line crosses the circle, but no crossing lies
// both on the segment from the centre to the corner and on the arc.
constexpr int kCrossedOutside = 2;
// The type-3 reference lies this far beyond the arc's circle (model units).
constexpr double kBeyondCircle = 0.1;

enum FilletType { kPlain = 1, kOutside = 2, kBeyond = 3 };

// 1 when the arc and its first neighbour leave their meeting point in the
// same direction, 0 when not, -1 when an element's end points cannot be
// read.
int C_chkedg(const ElementPointer* arc, const ElementPointer* first) {
  double S[2], T[2], dS[2], dT[2];
  double s[2], t[2], ds[2], dt[2];
  int st = 0;
  C_mgqry_endpts(arc, S, T, dS, dT, &st);
  if (st != 0) return -1;
  C_mgqry_endpts(first, s, t, ds, dt, &st);
  if (st != 0) return -1;
  const bool at_start = C_fkcn1_cnchkxy(S, s) == 0 || C_fkcn1_cnchkxy(S, t) == 0;
  const double* M = at_start ? S : T;
  double into_arc[2] = {dS[0], dS[1]};
  if (!at_start) {
    into_arc[0] = -dT[0];
    into_arc[1] = -dT[1];
  }
  double along[2] = {-dt[0], -dt[1]};
  if (C_fkcn1_cnchkxy(M, s) == 0) {
    along[0] = ds[0];
    along[1] = ds[1];
  }
  if (C_mgqry_getgt(first) == kCurve) {
    const double len = std::hypot(along[0], along[1]);
    if (len > qz::geom::kLengthEpsilon) {
      along[0] /= len;
      along[1] /= len;
    }
  }
  return C_fkcn1_cnchkxy(into_arc, along) == 0 ? 1 : 0;
}

}  // namespace

extern "C" int C_fkcn1_chkcnr(const ElementPointer* arc, const ElementPointer* first, const ElementPointer* second,
                              double ref[2]) {
  double A[5];
  double S[2], T[2];
  int st = 0;
  if (C_mgqry_retrve(arc, 5, 0, A) != 0) return -1;
  C_mgqry_ends(arc, S, T, &st);
  if (st != 0) return -1;
  const double C[2] = {A[0], A[1]};
  const double r = A[2];

  double P[2];
  C_intsc_point(first, second, S, T, P, &st);
  const bool corner = st == 0;
  int type = 0;
  if (corner) {
    double line[5];
    C_geom_ptlpt(C, P, line, &st);
    if (st != 0) return -1;
    double p1[2], p2[2];
    C_intsc_lnxcr3(line, A, p1, p2, &st);
    if (st == kCrossedOutside) type = C_chkedg(arc, first) != 0 ? kOutside : kBeyond;
  }
  if (type == 0) {
    type = A[4] - A[3] > qz::geom::kPi ? kOutside : kPlain;
    double n1[3], n2[3];
    if (type == kPlain && C_mgqry_getgt(first) == kArc && C_mgqry_getgt(second) == kArc &&
        C_mgqry_retrve(first, 3, 0, n1) == 0 && C_mgqry_retrve(second, 3, 0, n2) == 0) {
      const double D = C_geom_v2dist(n1, n2);
      if ((D + n1[2] + n2[2]) / 2.0 < r) type = kOutside;
    }
  }
  if (type == kBeyond) {
    const double len = C_geom_v2dist(C, P);
    const double k = len > qz::geom::kLengthEpsilon ? (r + kBeyondCircle) / len : 0.0;
    ref[0] = P[0] + k * (P[0] - C[0]);
    ref[1] = P[1] + k * (P[1] - C[1]);
  } else {
    ref[0] = C[0];
    ref[1] = C[1];
  }
  return type;
}
