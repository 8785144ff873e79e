// The slot arc: an arc tangent to both sides of a slot (two lines, which
// may meet, or two concentric arcs) that touches a line across the slot or
// passes through a point; and the new ends of the sides at its tangent
// points. The arc is stored; the sides' new values are handed back for the
// slot-corner step to write.
//
// Workload: one call per position the user indicates in a slot corner.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_steps.h"
#include "common/model_word.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzssr.h"
#include "qzut2.h"
#include "qzut3.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

namespace fk3 = qz::fk3;
namespace cn = qz::corner::cn;
namespace ut = qz::corner::ut;
using Values = std::array<double, 5>;

constexpr int kNoArc = 2;
// Failures of the construction: no arc for the geometry, the arc not
// stored, arcs that are not concentric.
constexpr int kGeometry = 1;
constexpr int kArcNotStored = 2;
constexpr int kNotConcentric = 4;
constexpr int kNoArcMessage = 19;
constexpr int kNotConcentricMessage = 22;
constexpr int kRadiusMessage = 5;

void swapxy(double& a, double& b) { std::swap(a, b); }

// 1 when (x, y) lies on the side the normal points to, or on the line.
int side_of_line(double nx, double ny, double c, double x, double y) { return nx * x + ny * y >= c ? 1 : 0; }
int side_of_line(const Values& l, const double p[2]) { return side_of_line(l[0], l[1], l[2], p[0], p[1]); }

// The line the other way round: the normal and constant negated, the end
// values negated and swapped, so that they stay in ascending order.
void reverse_line(Values& l) {
  for (double& v : l) v = -v;
  swapxy(l[3], l[4]);
}

// The line value of a point: ny·x − nx·y.
double value_of(const Values& l, const double p[2]) { return l[1] * p[0] - l[0] * p[1]; }

double point_distance(const double a[2], const double b[2]) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

struct SlotGeometry {
  ElementPointer element[3];
  int type[3] = {};
  Values data[3] = {};
  bool reversed[2] = {false, false};
  double R[2] = {};
  double centre[2] = {};
  double r = 0.0;
};

// The circle through P tangent to both (oriented) lines, nearest R.
int circle_through_point(SlotGeometry& s) {
  const Values& l1 = s.data[0];
  const Values& l2 = s.data[1];
  const double P[2] = {s.data[2][0], s.data[2][1]};
  const double dx = l1[0] - l2[0], dy = l1[1] - l2[1];
  if (std::fabs(dx) <= fk3::kSlotNormal && std::fabs(dy) <= fk3::kSlotNormal) return kGeometry;
  // (n1 − n2)·X = c1 − c2 holds one coordinate through the other; the
  // larger of the two differences is the divisor.
  const bool x_through_y = std::fabs(dx) >= std::fabs(dy);
  double A = l1[0] * l1[0] - 1.0, B = l1[1] * l1[1] - 1.0;
  double C = 2.0 * (P[0] - l1[0] * l1[2]), F = 2.0 * (P[1] - l1[1] * l1[2]);
  const double E = 2.0 * l1[0] * l1[1];
  const double G = l1[2] * l1[2] - P[0] * P[0] - P[1] * P[1];
  double k = 0.0, m = 0.0;
  if (x_through_y) {
    k = (l2[1] - l1[1]) / dx;
    m = (l1[2] - l2[2]) / dx;
  } else {
    k = (l2[0] - l1[0]) / dy;
    m = (l1[2] - l2[2]) / dy;
    std::swap(A, B);
    std::swap(C, F);
  }
  const double a = (A * k + E) * k + B;
  const double b = E * m + (2.0 * A * m + C) * k + F;
  const double e = (A * m + C) * m + G;
  const double root = std::sqrt(std::max(0.0, b * b - 4.0 * a * e));
  double best = -1.0;
  for (const double u : {(-b + root) / (2.0 * a), (-b - root) / (2.0 * a)}) {
    const double v = k * u + m;
    const double c[2] = {x_through_y ? v : u, x_through_y ? u : v};
    const double d = point_distance(c, s.R);
    if (best < 0.0 || d < best) {
      best = d;
      s.centre[0] = c[0];
      s.centre[1] = c[1];
    }
  }
  s.r = point_distance(s.centre, P);
  return 0;
}

// The circle at equal distance from the three (oriented) lines.
int circle_of_three_lines(SlotGeometry& s) {
  const Values& a = s.data[0];
  const Values& b = s.data[1];
  const Values& c = s.data[2];
  const double D = (a[1] - c[1]) * b[0] + (c[1] - b[1]) * a[0] + (b[1] - a[1]) * c[0];
  if (std::fabs(D) < fk3::kSlotDeterminant) return kGeometry;
  s.centre[0] = ((a[1] - c[1]) * b[2] + (c[1] - b[1]) * a[2] + (b[1] - a[1]) * c[2]) / D;
  s.centre[1] = ((b[0] - c[0]) * a[2] + (c[0] - a[0]) * b[2] + (a[0] - b[0]) * c[2]) / D;
  s.r = std::fabs(a[0] * s.centre[0] + a[1] * s.centre[1] - a[2]);
  return 0;
}

// Orients the line sides: every line whose normal does not point towards
// its reference is reversed (the sides' reversal remembered).
void orient(SlotGeometry& s) {
  const bool point = s.type[2] == kPoint;
  const double* P = s.data[2].data();
  bool on[2] = {false, false};
  if (point) {
    for (int i = 0; i < 2; ++i)
      on[i] = qz::geom::negligible_length(s.data[i][0] * P[0] + s.data[i][1] * P[1] - s.data[i][2]);
  }
  const int lines = point ? 2 : 3;
  for (int i = 0; i < lines; ++i) {
    // A point on a side tells nothing about that side: it is oriented by
    // the indicated position, as a line across is.
    const double* ref = !point || on[i] ? s.R : P;
    if (side_of_line(s.data[static_cast<std::size_t>(i)], ref) == 0) {
      reverse_line(s.data[static_cast<std::size_t>(i)]);
      if (i < 2) s.reversed[i] = true;
    }
  }
}

int arc_centre(SlotGeometry& s) {
  const double tol = fk3::kSlotTolerance * qz::geom::resolution();
  const Values& a1 = s.data[0];
  const Values& a2 = s.data[1];
  if (std::fabs(a1[0] - a2[0]) > tol || std::fabs(a1[1] - a2[1]) > tol) return kNotConcentric;
  const double middle[5] = {a1[0], a1[1], (a1[2] + a2[2]) / 2.0, 0.0, qz::geom::kTwoPi};
  const double w = std::fabs(a1[2] - a2[2]) / 2.0;
  int st = 0;
  if (s.type[2] == kPoint) {
    const double around[5] = {s.data[2][0], s.data[2][1], w, 0.0, qz::geom::kTwoPi};
    C_intsc_crxcr(around, middle, s.R, s.centre, &st);
  } else {
    double moved[5];
    std::copy(s.data[2].begin(), s.data[2].end(), moved);
    moved[2] += side_of_line(s.data[2], s.R) == 1 ? w : -w;
    C_intsc_lnxcr(moved, middle, s.R, s.centre, &st);
  }
  if (st != 0) return kGeometry;
  s.r = w;
  return 0;
}

// The flag F (1 when the arc's way from its first angle to its second runs
// round the third element's side) and the arc's angles; the sides' new
// ends.
struct Arc {
  double start = 0.0, end = 0.0;
  int F = 0;
};

Arc line_sides_arc(SlotGeometry& s) {
  double T[3][2];
  const double* P = s.data[2].data();
  C_intsc_ptxln(s.centre, s.data[0].data(), T[0]);
  C_intsc_ptxln(s.centre, s.data[1].data(), T[1]);
  if (s.type[2] == kPoint) {
    T[2][0] = P[0];
    T[2][1] = P[1];
  } else {
    C_intsc_ptxln(s.centre, s.data[2].data(), T[2]);
  }
  double a[3], b[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = C_func1_atanx(T[i][1] - s.centre[1], T[i][0] - s.centre[0]);
    b[i] = fk3::angle_0_2pi(T[i][1] - s.centre[1], T[i][0] - s.centre[0]);
  }
  double u[2];
  for (int i = 0; i < 2; ++i) {
    u[i] = std::fmod(b[i] + qz::geom::kPi - b[2], qz::geom::kTwoPi);
    if (u[i] < 0.0) u[i] += qz::geom::kTwoPi;
  }
  Arc arc;
  arc.F = ((u[1] > qz::geom::kPi && u[0] < qz::geom::kPi) || (u[1] < u[0] && u[1] > qz::geom::kPi) ||
           (u[0] < qz::geom::kPi && u[1] < u[0]))
              ? 1
              : 0;
  arc.start = a[0];
  arc.end = a[1];
  const int trim = CNCOM.word(cn::kTrimming);
  Values& l1 = s.data[0];
  Values& l2 = s.data[1];
  if (trim == 1 || trim == 2) {
    l1[static_cast<std::size_t>(3 + arc.F)] = value_of(l1, T[0]);
    if (l1[3] > l1[4]) swapxy(l1[3], l1[4]);
  }
  if (trim == 1 || trim == 3) {
    l2[static_cast<std::size_t>(4 - arc.F)] = value_of(l2, T[1]);
    if (l2[3] > l2[4]) swapxy(l2[3], l2[4]);
  }
  return arc;
}

int arc_sides_arc(SlotGeometry& s, Arc& arc) {
  const double c[2] = {s.data[0][0], s.data[0][1]};
  const double beta = C_func1_atanx(s.centre[1] - c[1], s.centre[0] - c[0]);
  arc.start = beta;
  arc.end = beta > 0.0 ? beta - qz::geom::kPi : beta + qz::geom::kPi;
  double T3[2];
  if (s.type[2] == kPoint) {
    T3[0] = s.data[2][0];
    T3[1] = s.data[2][1];
  } else {
    C_intsc_ptxln(s.centre, s.data[2].data(), T3);
  }
  double line[5];
  int st = 0;
  C_geom_ptlpt(c, T3, line, &st);
  if (st != 0) return kGeometry;
  arc.F = side_of_line(line[0], line[1], line[2], s.centre[0], s.centre[1]) == 1 ? 0 : 1;
  const int trim = CNCOM.word(cn::kTrimming);
  for (int i = 0; i < 2; ++i) {
    if (!(trim == 1 || trim == 2 + i)) continue;
    Values& side = s.data[static_cast<std::size_t>(i)];
    side[static_cast<std::size_t>(3 + arc.F)] = beta;
    if (arc.F == 1 && side[3] > side[4]) side[4] += qz::geom::kTwoPi;
    if (arc.F == 0 && side[3] + qz::geom::kTwoPi < side[4]) side[4] -= qz::geom::kTwoPi;
  }
  return 0;
}

bool read_slot(SlotGeometry& s) {
  for (int i = 0; i < 3; ++i) {
    const int n = s.type[i] == kPoint ? 2 : 5;
    if (C_mgqry_retrve(&s.element[i], n, 0, s.data[static_cast<std::size_t>(i)].data()) != 0) return false;
  }
  return true;
}

// Builds the arc; 0 stored, else the failure.
int build_arc(SlotGeometry& s, double side1[5], double side2[5]) {
  const bool lines = s.type[0] == kLine && s.type[1] == kLine;
  const bool arcs = s.type[0] == kArc && s.type[1] == kArc;
  // Only two lines or two arcs make a slot; the third element is a line
  // across or a point.
  if ((!lines && !arcs) || (s.type[2] != kLine && s.type[2] != kPoint) || !read_slot(s)) return kGeometry;
  int st = 0;
  if (lines) {
    orient(s);
    st = s.type[2] == kLine ? circle_of_three_lines(s) : circle_through_point(s);
  } else {
    st = arc_centre(s);
  }
  if (st != 0) return st;
  if (s.r < fk3::kSlotTolerance * qz::geom::resolution()) return kGeometry;
  double axis[5] = {0.0, 0.0, 1.0, 0.0, 1.0};
  int axis_number = 0;
  C_meqry_getax(&axis_number, axis);
  const double shown = axis[4] != 0.0 ? s.r / axis[4] : s.r;
  DLM_msg_pcmsgd(kRadiusMessage, 1, &shown);

  Arc arc;
  if (lines) {
    arc = line_sides_arc(s);
  } else if (arc_sides_arc(s, arc) != 0) {
    return kGeometry;
  }
  if (CNCOM.word(cn::kArcChoice1) == arc.F) std::swap(arc.start, arc.end);
  if (arc.end <= arc.start) arc.end += qz::geom::kTwoPi;

  const auto header = qz::corner::header_values(kArc, 0, 1);
  const double values[5] = {s.centre[0], s.centre[1], s.r, arc.start, arc.end};
  // The one check of what the slot corner is about to store: an arc, or a
  // side's new values, beyond the model's values make no arc.
  if (!all_within_model(values) || !all_within_model(s.data[0]) || !all_within_model(s.data[1])) return kGeometry;
  if (lines && !(line_ends_within_model(s.data[0].data()) && line_ends_within_model(s.data[1].data()))) return kGeometry;
  ElementPointer made{};
  C_mgcrt_stoelm(header.data(), 5, values, qz::vmi::Word{}, &made, &st);
  if (st != 0) return kArcNotStored;
  qz::corner::set_pointer_at(CNCOM, cn::kSlotElementByte, made);
  for (int i = 0; i < 2; ++i)
    if (s.reversed[i]) reverse_line(s.data[static_cast<std::size_t>(i)]);
  std::copy(s.data[0].begin(), s.data[0].end(), side1);
  std::copy(s.data[1].begin(), s.data[1].end(), side2);
  return 0;
}

}  // namespace

extern "C" void C_fkcn1_cslot(double side1[5], double side2[5], int* status) {
  SlotGeometry s;
  s.element[0] = qz::corner::pointer_at(CNCOM, cn::kFirstElementByte);
  s.element[1] = qz::corner::pointer_at(CNCOM, cn::kSecondElementByte);
  s.element[2] = qz::corner::pointer_at(CNCOM, cn::kThirdElementByte);
  s.type[0] = CNCOM.word(cn::kFirstType);
  s.type[1] = CNCOM.word(cn::kSecondType);
  s.type[2] = CNCOM.word(cn::kThirdType);
  s.R[0] = UTLTY.real(ut::kReferenceAByte);
  s.R[1] = UTLTY.real(ut::kReferenceAByte + 8);
  const int failure = build_arc(s, side1, side2);
  if (failure == 0) {
    *status = 0;
    return;
  }
  for (const ElementPointer& e : s.element) SSR_ssr_ssr(5, 0, &e, nullptr);
  DLM_msg_clrlin(10);
  if (failure == kGeometry) DLM_msg_pcmsg(kNoArcMessage);
  if (failure == kNotConcentric) DLM_msg_pcmsg(kNotConcentricMessage);
  DLM_msg_clrlin(2);
  for (const ElementPointer& e : s.element) C_disp_bright(1, &e);
  C_mgqry_update(0);
  *status = kNoArc;
}
