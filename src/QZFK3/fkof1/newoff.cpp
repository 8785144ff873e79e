// Through point of an offset: the point that the offset of an element must
// pass through when the user picks a second element (a point element, the
// foot of an arc's centre, the touching point of a circle or curve, the
// middle between two parallel lines), or the answer that the offset
// distance is the second element's radius.
//
// Workload: one call per second pick of the normal offset command.
#include <cmath>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkof1.h"
#include "qz_tolerance.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzty2.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi1.h"

namespace qz::fk3 {
int global_MLTLN_segment = 0;
}

namespace {

namespace fk3 = qz::fk3;

constexpr int kPointFound = 0;
constexpr int kNone = 1;
constexpr int kRadius = 2;

bool is_line(int type) { return type == kLine || type == kMultiLine; }

// The line record of the first element: for a multi-line the segment picked
// first (found at the pick point the first time, then kept).
bool first_record(const ElementPointer* e, int type, const double* points, double* rec) {
  if (type != kMultiLine) return C_mgqry_retrve(e, 5, 0, rec) == 0;
  if (fk3::global_MLTLN_segment == 0) {
    double pick[2] = {points[2], points[3]};
    int segment = 0, st = 0;
    C_meqry_mlmkln(1, e, pick, &segment, rec, &st);
    if (st != 1) return false;
    fk3::global_MLTLN_segment = segment;
    return true;
  }
  return C_bnd_getlsgmt(0, e, fk3::global_MLTLN_segment, rec) == 0;
}

// The record of the second element: a multi-line's segment at the pick.
bool second_record(const ElementPointer* e, int type, const double* pick, double* rec) {
  if (type != kMultiLine) return C_mgqry_retrve(e, 5, 0, rec) == 0;
  double at[2] = {pick[0], pick[1]};
  int segment = 0, st = 0;
  C_meqry_mlmkln(1, e, at, &segment, rec, &st);
  return st == 1;
}

int arc_and_arc(const double* first, const double* second, const double* pick, double* out) {
  const double dx = second[0] - first[0], dy = second[1] - first[1];
  const double D = std::hypot(dx, dy);
  // Concentric arcs give no direction from one centre toward the other.
  if (qz::geom::negligible_length(D)) return kNone;
  const double r2 = second[2];
  const double reach = std::hypot(pick[0] - first[0], pick[1] - first[1]);
  const double along = reach <= std::sqrt(r2 * r2 + D * D) ? D - r2 : D + r2;
  out[0] = first[0] + dx / D * along;
  out[1] = first[1] + dy / D * along;
  return kPointFound;
}

int line_and_arc(const double* line, const double* arc, const double* pick, double* out) {
  double foot[2];
  C_intsc_ptxln(arc, line, foot);
  if (qz::geom::same_length(foot[0], arc[0]) && qz::geom::same_length(foot[1], arc[1])) return kRadius;
  int st = 0;
  C_intsc_ptxcr(foot, arc, pick, out, &st);
  return st == 0 ? kPointFound : kNone;
}

int line_and_line(const double* a, const double* b, double* out) {
  if (std::fabs(b[1] * a[0] - a[1] * b[0]) >= fk3::kThroughParallel) return kNone;
  const double origin[2] = {0.0, 0.0};
  double fa[2], fb[2];
  C_intsc_ptxln(origin, a, fa);
  C_intsc_ptxln(origin, b, fb);
  C_intsc_ptxpt(fa, fb, out);
  return kPointFound;
}

int curve_and_line(const ElementPointer* curve, int subtype, const double* line, const double* pick, double* out) {
  double found[2], angle = 0.0, place[2];
  int st = 0;
  C_splin_rpangl(line, curve, pick, found, &angle, place, &st);
  if (st != 0) return kNone;
  if (subtype == kEllipse && ELPUTL.word(qz::corner::elp::kSimilarEllipse) != 0) {
    double data[5];
    C_splin_cvrpel(curve, data, &st);
    if (st != 0) return kNone;
    double through[5];
    C_geom_ptlpt(found, data, through, &st);
    if (st != 0) return kNone;
    C_intsc_lnxln(through, line, out, &st);
    return st == 0 ? kPointFound : kNone;
  }
  C_intsc_ptxln(found, line, out);
  return kPointFound;
}

int through_point(const ElementPointer* element, const ElementPointer* second, const double* pick, double* points) {
  int t1 = 0, s1 = 0, t2 = 0, s2 = 0, shown = 0, length = 0;
  if (C_mgqry_gethdr(element, &t1, &s1, &shown, &length) != 0) return kNone;
  if (C_mgqry_gethdr(second, &t2, &s2, &shown, &length) != 0) return kNone;
  if (t2 == kPoint) return C_mgqry_retrve(second, 2, 0, points) == 0 ? kPointFound : kNone;

  double a[5], b[5];
  const bool first_is_line = is_line(t1);
  if ((first_is_line || t1 == kArc) && !first_record(element, t1, points, a)) return kNone;
  if ((is_line(t2) || t2 == kArc) && !second_record(second, t2, pick, b)) return kNone;

  if (t1 == kArc && is_line(t2)) {
    C_intsc_ptxln(a, b, points);
    return kPointFound;
  }
  if (t1 == kArc && t2 == kArc) {
    if (element->model == second->model && element->index == second->index) return kNone;
    return arc_and_arc(a, b, pick, points);
  }
  if (first_is_line && t2 == kArc) return line_and_arc(a, b, pick, points);
  if (first_is_line && t2 == kCurve) {
    double found[2], angle = 0.0, place[2];
    int st = 0;
    C_splin_rpangl(a, second, pick, found, &angle, place, &st);
    if (st != 0) return kNone;
    points[0] = found[0];
    points[1] = found[1];
    return kPointFound;
  }
  if (first_is_line && is_line(t2)) return line_and_line(a, b, points);
  if (t1 == kCurve && s1 != kPointCurve && t2 == kLine) return curve_and_line(element, s1, b, pick, points);
  return kNone;
}

}  // namespace

extern "C" void C_fkof1_newoff(const ElementPointer* element, const ElementPointer* second, const double* pick,
                               double* points, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (element == nullptr || second == nullptr || pick == nullptr || points == nullptr) {
    st = kNone;
    return;
  }
  st = through_point(element, second, pick, points);
}
