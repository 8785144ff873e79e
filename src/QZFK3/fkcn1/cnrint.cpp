// Inside point of a corner: a position just inside the corner that two
// picked elements form (or just off it on one of them), found by offsetting
// the elements a very small distance towards each other's pick and
// crossing the offsets. The continuous fillet and chamfer use it in place
// of a position the user indicates. Curve picks are first brought onto the
// curve next to the corner, which also tells on which side of the corner
// the pick lies.
//
// Workload: one call per corner of a continuous fillet or chamfer; at most
// two offsets, two working lines and one working curve copy.
#include <array>
#include <cmath>
#include <cstdint>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_steps.h"
#include "qz_tolerance.h"
#include "qzfk3.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzssr.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut3.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

namespace fk3 = qz::fk3;
namespace cn = qz::corner::cn;
namespace of1 = qz::corner::of1;

// Line styles above this are user styles with their own item.
constexpr int kUserStyles = 200;

// The place (segment and parameter) of a point on a curve; the point is
// moved onto the curve when `move` is set. False when there is none.
bool place_on(const ElementPointer* curve, double point[2], bool move, int* segment, double* parameter) {
  double foot[2];
  int st = 0;
  C_splin_ptxrp(point, curve, point, foot, nullptr, segment, parameter, &st);
  if (st != 0) return false;
  if (move) {
    point[0] = foot[0];
    point[1] = foot[1];
  }
  return true;
}

// The pick position brought next to the corner: one step of the segment
// parameter from the corner towards the pick, into the neighbouring
// segment across a segment end, and no further than the curve's ends.
// *flag := 0 when the pick lies before the corner (an equal place counts as
// before), 1 after. Result 0, 1 when the curve's point cannot be had.
int C_cnrsss(const ElementPointer* curve, int cornerSegment, double cornerParameter, int pickSegment,
             double pickParameter, double position[2], int* flag) {
  int s = cornerSegment;
  double t = cornerParameter;
  const bool before =
      pickSegment < cornerSegment || (pickSegment == cornerSegment && pickParameter <= cornerParameter);
  if (before) {
    t -= fk3::kCurveSideStep;
    if (t < 0.0) {
      s -= 1;
      t = 1.0;
    }
    *flag = 0;
  } else {
    t += fk3::kCurveSideStep;
    if (t >= 1.0) {
      s += 1;
      t = 0.0;
    }
    *flag = 1;
  }
  int count = 0, st = 0;
  C_splin_spinfo(curve, &count, nullptr, nullptr, nullptr, nullptr, &st);
  if (st != 0 || count < 1) return 1;
  if (s < 1) {
    s = 1;
    t = 0.0;
  } else if (s > count) {
    s = count;
    t = 1.0;
  }
  double bay[QZ_BAY_REALS];
  if (C_splin_getbay(curve, s, bay) != 0 || C_splin_blnbay(bay, bay) != 0) return 1;
  C_splin_baypt(t, bay, nullptr, position, &st);
  return st == 0 ? 0 : 1;
}

// A copy carries its original's offset-group words (the last two): they
// are cleared, so that the offsets made on the copy form a group of their
// own and never join the original's.
void clear_group(const ElementPointer* copy) {
  const int length = C_mgqry_getdleng(copy);
  if (length < 2) return;
  const std::int32_t none[2] = {0, 0};
  C_mgrpl_replce_l(copy, 2, length - 2, none);
}

// Gives `copy` the line style, width, colour and line ends of `curve`.
void take_looks(const ElementPointer* curve, const ElementPointer* copy) {
  std::int32_t from[QZ_HEADER_VALUES] = {}, to[QZ_HEADER_VALUES] = {};
  int length = 0;
  if (C_mgqry_retrvh(curve, from, &length) != 0 || C_mgqry_retrvh(copy, to, &length) != 0) return;
  using qz::corner::HeaderValue;
  if (from[HeaderValue::kLineStyle] <= kUserStyles) to[HeaderValue::kLineStyle] = from[HeaderValue::kLineStyle];
  if (from[HeaderValue::kLineWidth] != kTableWidth) to[HeaderValue::kLineWidth] = from[HeaderValue::kLineWidth];
  for (auto v : {HeaderValue::kColour, HeaderValue::kLineEnd1, HeaderValue::kLineEnd2}) to[v] = from[v];
  C_mgrpl_replch(copy, to);
  int style = 0;
  std::int32_t data[2] = {};
  if (from[HeaderValue::kLineStyle] > kUserStyles && C_styl2_getstyl(curve, &style, data) == 0)
    C_styl2_chgstyl(copy, style, data[0], data[1]);
  int code = 0, entry = 0, attribute = 0;
  double width = 0.0;
  if (from[HeaderValue::kLineWidth] == kTableWidth &&
      C_mgqry_getwdth(curve, &code, &entry, &attribute, &width) == 0)
    C_styl2_chgwdth(copy, kTableWidth, width, attribute);
}

// A hidden working copy of a curve that may not be changed. An offset curve
// is rebuilt on a copy of its base: the base copy (with the offset curve's
// looks and no offset group of its own yet) is offset by 0 towards `side`
// and takes the curve's total offset. Status 0, 100 not stored, 1 other.
int working_copy(const ElementPointer* curve, const double side[2], ElementPointer* copy) {
  int st = 0;
  std::int32_t values[QZ_HEADER_VALUES] = {};
  const int subtype = C_mgqry_getsgt(curve);
  if (subtype != kOffsetCurve) {
    C_mgcrt_cpyelt(curve, values, copy, &st);
    if (st != 0) return st == kNotStored ? kNotStored : kNoAnswer;
    if (subtype != kPointCurve) clear_group(copy);
    C_mgrpl_sho(12, copy);
    return 0;
  }
  std::int32_t base_index = 0;
  double total = 0.0;
  if (C_mgqry_retrve_l(curve, 1, kBaseWord, &base_index) != 0 || C_mgqry_retrve(curve, 1, kOffsetReal, &total) != 0)
    return kNoAnswer;
  const ElementPointer base{curve->model, base_index};
  ElementPointer base_copy{};
  C_mgcrt_cpyelt(&base, values, &base_copy, &st);
  if (st != 0) return st == kNotStored ? kNotStored : kNoAnswer;
  clear_group(&base_copy);
  take_looks(curve, &base_copy);
  C_mgrpl_sho(12, &base_copy);
  double points[4] = {side[0], side[1], side[0], side[1]};
  double zero = 0.0;
  OFCM1.word(of1::kCopyAttributes) = 1;
  OFCM1.word(of1::kOffsetFunction) = 1;
  C_fkof1_offutl(0, &base_copy, points, &zero, copy, &st);
  OFCM1.word(of1::kCopyAttributes) = 0;
  OFCM1.word(of1::kOffsetFunction) = 0;
  if (st != 0) return st == 3 ? kNotStored : kNoAnswer;
  C_mgrpl_replce(copy, 1, kOffsetReal, &total);
  C_mgrpl_sho(12, copy);
  return 0;
}

// The offsets made for one call, erased when it returns.
class Offsets {
 public:
  ~Offsets() {
    for (const ElementPointer& e : made_) {
      if (e.index == 0) continue;
      int st = 0;
      C_mgers_erasee(&e, &st);
    }
  }
  // Offsets *element by `distance` towards `side` into slot k; for a curve
  // that may not be changed, offsets a working copy that then takes the
  // caller's element's place. Returns the offset service's status (100
  // when the working copy was not stored).
  int make(int k, ElementPointer* element, const double side[2], double distance, bool curves) {
    ElementPointer* target = element;
    ElementPointer copy{};
    if (curves && C_mgqry_getgt(element) == kCurve && C_parts_modelm(element) == 0) {
      const int st = working_copy(element, side, &copy);
      if (st != 0) return st;
      C_mgqry_update(1);
      target = &copy;
    }
    double points[4] = {side[0], side[1], side[0], side[1]};
    double d = distance;
    int st = 0;
    C_fkof1_offutl(0, target, points, &d, &made_[static_cast<std::size_t>(k)], &st);
    if (target == &copy) {
      C_disp_bright(1, element);
      *element = copy;
      C_disp_bright(2, element);
    }
    return st;
  }
  const ElementPointer& operator[](int k) const { return made_[static_cast<std::size_t>(k)]; }

 private:
  std::array<ElementPointer, 2> made_{};
};

// The crossing of a and b nearest the reference into out; the status of
// the crossing (0 found).
int cross(const ElementPointer& a, const ElementPointer& b, const double ref[2], double out[2]) {
  int st = 0;
  C_intsc_point(&a, &b, ref, ref, out, &st);
  return st;
}

// The side reference of an arc's offset, when it is crossed by a line: the
// midpoint of the centre and the corner X when the reference lies inside the
// circle, or outside it on the centre's side of the tangent at X. w is the
// tangent at X in the arc's running sense, and the reference is on the
// centre's side when it lies to the left of w: the cross product
// w x (q - X) is positive. (A dot product would ask whether the reference
// lies ahead of X along the tangent, which gives the mirror image of a
// corner the unmirrored side.)
int arc_side_reference(const ElementPointer* first, const ElementPointer* second, const double ref2[2],
                       double q[2]) {
  double X[2];
  const int st = cross(*first, *second, ref2, X);
  if (st != 0) return st;
  const ElementPointer* arc = C_mgqry_getgt(first) == kArc ? first : second;
  double c[3];
  if (C_mgqry_retrve(arc, 3, 0, c) != 0) return kNoAnswer;
  const double w[2] = {c[1] - X[1], -(c[0] - X[0])};
  const bool inside = std::hypot(c[0] - q[0], c[1] - q[1]) < c[2];
  if (inside || w[0] * (q[1] - X[1]) - w[1] * (q[0] - X[0]) > 0.0) {
    q[0] = (c[0] + X[0]) / 2.0;
    q[1] = (c[1] + X[1]) / 2.0;
  }
  return 0;
}

int curve_corner(int mode, ElementPointer* first, ElementPointer* second, double ref1[2], double ref2[2],
                 double out[2], int* flag1, int* flag2, double distance) {
  for (int k = 0; k < 2; ++k) {
    ElementPointer* curve = k == 0 ? first : second;
    if (C_mgqry_getgt(curve) != kCurve) continue;
    double P[2];
    const int st = cross(*first, *second, ref2, P);
    if (st != 0) return st;
    int sP = 0, sR = 0;
    double uP = 0.0, uR = 0.0;
    double* ref = k == 0 ? ref1 : ref2;
    if (!place_on(curve, P, false, &sP, &uP) || !place_on(curve, ref, true, &sR, &uR)) return kNoAnswer;
    if (C_cnrsss(curve, sP, uP, sR, uR, ref, k == 0 ? flag1 : flag2) != 0) return kNoAnswer;
  }
  Offsets offsets;
  if (mode != 0) {
    const int st = offsets.make(0, first, ref2, distance, true);
    if (st != 0) return st;
  }
  if (mode != 2) {
    const int st = offsets.make(1, second, ref1, distance, true);
    if (st != 0) return st;
  }
  return cross(mode == 0 ? *first : offsets[0], mode == 2 ? *second : offsets[1], ref2, out);
}

int plain_corner(int mode, ElementPointer* first, ElementPointer* second, double ref1[2], double ref2[2],
                 double out[2], double distance) {
  const double in1[2] = {ref1[0], ref1[1]}, in2[2] = {ref2[0], ref2[1]};
  const int t1 = C_mgqry_getgt(first), t2 = C_mgqry_getgt(second);
  if (mode == 1 && ((t1 == kArc && t2 == kLine) || (t1 == kLine && t2 == kArc))) {
    const int st = arc_side_reference(first, second, ref2, t1 == kArc ? ref2 : ref1);
    if (st != 0) return st;
  }
  Offsets offsets;
  if (mode != 0) {
    const int st = offsets.make(0, first, ref2, distance, false);
    ref2[0] = in2[0];
    ref2[1] = in2[1];
    if (st != 0) return st;
  }
  if (mode != 2) {
    const int st = offsets.make(1, second, ref1, distance, false);
    ref1[0] = in1[0];
    ref1[1] = in1[1];
    if (st != 0) return st;
  }
  if (mode == 0) return cross(*first, offsets[1], ref1, out);
  return cross(offsets[0], mode == 2 ? *second : offsets[1], ref2, out);
}

}  // namespace

extern "C" void C_fkcn1_cnrint(int mode, ElementPointer* first, ElementPointer* second, double ref1[2], double ref2[2],
                               double out[2], int* flag1, int* flag2, int* status) {
  const double m = SSR_qval_MMUnits();
  const double res = qz::geom::resolution();
  fk3::SegmentLine segment1, segment2;
  const auto pick1 = CNCOM.real(cn::kFirstSegmentPickByte), pick1y = CNCOM.real(cn::kFirstSegmentPickByte + 8);
  const auto pick2 = CNCOM.real(cn::kSecondSegmentPickByte), pick2y = CNCOM.real(cn::kSecondSegmentPickByte + 8);
  const double at1[2] = {pick1, pick1y}, at2[2] = {pick2, pick2y};
  int st = segment1.replace(first, at1, fk3::SegmentLine::Store::temporary);
  if (st == 0) st = segment2.replace(second, at2, fk3::SegmentLine::Store::temporary);
  if (st != 0) {
    *status = st;
    return;
  }
  if (C_mgqry_getgt(first) == kCurve || C_mgqry_getgt(second) == kCurve) {
    *status = curve_corner(mode, first, second, ref1, ref2, out, flag1, flag2,
                           res * m * fk3::kInsideCurveOffsetFactor);
  } else {
    *status = plain_corner(mode, first, second, ref1, ref2, out, res * m * fk3::kInsideOffsetFactor);
  }
}
