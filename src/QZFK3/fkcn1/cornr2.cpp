// The two-element fillet solver: offsets both elements by the radius
// towards the inside of the corner, takes the crossing of the offsets as
// the fillet centre, finds the tangent points on both elements (checking
// the tangency on ellipse-type curves and searching further candidates
// along the offsets when it fails), orders the arc's angles and gives the
// theoretical corner point. Multi-line segments and curves that may not be
// changed are solved on hidden working elements, which are erased again
// before the solver returns.
//
// Workload: one call per fillet (the quadrant step makes one more with a
// tiny radius); a few stores and crossings each. The candidate search on a
// curve is bounded: each search visits the curve's segments at most once
// per pass in quarter-parameter steps, and the candidates are at most
// kMaxCandidates, with at most two restarts from the first one.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_corner.h"
#include "common/model_word.h"
#include "qz_tolerance.h"
#include "qzfk3.h"
#include "qzincl_corner.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut3.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {
namespace cn = qz::corner::cn;
namespace ut = qz::corner::ut;
namespace of1 = qz::corner::of1;

constexpr int kOffsetStoreFailed = 3;
// Words at the end of a base curve's payload: the number of its offset
// curves and its offset group.
constexpr int kGroupWords = 2;
// Restarts from the first candidate centre after which it is kept.
constexpr int kRestarts = 2;
// Candidate centres of one solve at most; a search that has not come back
// by then is treated as back at the first candidate.
constexpr std::size_t kMaxCandidates = 64;
// Tangency of a curve: the radius line's normal and the curve's tangent
// are parallel when their cross product is below this.
constexpr double kTangency = 0.01;
// The search along a curve: parameter steps and steps per segment.
constexpr double kSearchStep = 0.25;
constexpr int kStepsPerSegment = 8;

void set_utlty(std::size_t byte, const P2& p) {
  UTLTY.set_real(byte, p[0]);
  UTLTY.set_real(byte + 8, p[1]);
}
// UTLTY A = a and B = b.
void set_references(const P2& a, const P2& b) {
  set_utlty(ut::kReferenceAByte, a);
  set_utlty(ut::kReferenceBByte, b);
}
P2 reflect(const P2& p, const P2& through) { return {2.0 * through[0] - p[0], 2.0 * through[1] - p[1]}; }
P2 midpoint(const P2& p, const P2& q) { return {(p[0] + q[0]) / 2.0, (p[1] + q[1]) / 2.0}; }
double distance_of(const P2& p, const P2& q) { return std::hypot(p[0] - q[0], p[1] - q[1]); }

// The crossing of two elements nearest UTLTY A and B (with a point or
// circle element as `a`, the point of `b` that belongs to it).
bool point_of(const ElementPointer& a, const ElementPointer& b, P2& out) {
  const P2 ra = utlty(ut::kReferenceAByte), rb = utlty(ut::kReferenceBByte);
  int st = 0;
  C_intsc_point(&a, &b, ra.data(), rb.data(), out.data(), &st);
  return st == 0;
}

bool store_element(int type, int shown, const double* reals, int n, ElementPointer& out) {
  const qz::corner::HeaderValues v = qz::corner::header_values(type, 0, shown);
  int st = 0;
  out.model = 0;
  C_mgcrt_stoelm(v.data(), n, reals, qz::vmi::Word{}, &out, &st);
  return st == 0;
}

// ---- the search along a curve ----

// The next candidate centre: the next crossing of the offset line with the
// offset curve after `from`. 0 found, 1 not (also when the elements are no
// curve and line).
int C_get_next_inter(const ElementPointer* offsetCurve, const ElementPointer* offsetLine, const double from[2],
                     double next[2]) {
  if (C_mgqry_getgt(offsetCurve) != kCurve || C_mgqry_getgt(offsetLine) != kLine) return 1;
  double line[5];
  if (C_mgqry_retrve(offsetLine, 5, 0, line) != 0) return 1;
  double second[2];
  int segment = 0, pair[2] = {0, 0};
  return C_lnxrp_next(0, line, offsetCurve, from, next, second, &segment, pair);
}

// The next candidate centre and a full search circle of radius r round it,
// stored into `circle`. 0 found and stored, 1 not.
int C_next_inter(const ElementPointer* offsetCurve, const ElementPointer* offsetLine, double r,
                 const double from[2], double next[2], ElementPointer* circle) {
  if (C_get_next_inter(offsetCurve, offsetLine, from, next) != 0) return 1;
  const double data[5] = {next[0], next[1], r, 0.0, qz::geom::kTwoPi};
  return store_element(kArc, 1, data, 5, *circle) ? 0 : 1;
}

// 0 when t lies at the radius from the centre and the curve runs across
// the radius line there (a tangent point), 1 otherwise.
int C_cross_check(const ElementPointer* curve, const double centre[2], const double t[2], double r) {
  if (std::fabs(r - std::hypot(centre[0] - t[0], centre[1] - t[1])) > qz::geom::resolution()) return 1;
  double line[5];
  int st = 0;
  C_geom_ptlpt(centre, t, line, &st);
  if (st != 0) return 1;
  double foot[2], tangent[2], parameter = 0.0;
  int segment = 0;
  C_splin_ptxrp(t, curve, t, foot, tangent, &segment, &parameter, &st);
  if (st != 0) return 1;
  return std::fabs(C_geom_v2cros(line, tangent)) < kTangency ? 0 : 1;
}

// ---- one element of the solve ----

struct Element {
  ElementPointer* argument;  // the caller's pointer, pointing at the working element while solving
  ElementPointer caller;     // what the caller passed
  std::size_t pick_byte;     // CNCOM byte of its multi-line segment pick
  ElementPointer segment_line{};  // hidden line in place of a multi-line
  ElementPointer copy{};          // hidden copy of a curve (of an offset curve's base)
  ElementPointer copy_offset{};   // hidden offset curve made on that base copy
  ElementPointer offset{};        // its offset by the radius
  int type = 0;
  int subtype = 0;
  P2 centre{};         // an arc's centre
  double radius = 0.0;  // and radius

  bool arc() const { return type == kArc; }
  bool line() const { return type == kLine; }
  bool ellipse() const { return type == kCurve && subtype == kEllipse; }
  bool other_curve() const { return type == kCurve && subtype != kEllipse; }
  void read_kind() {
    type = C_mgqry_getgt(argument);
    subtype = C_mgqry_getsgt(argument);
  }
  P2 pick() const { return {CNCOM.real(pick_byte), CNCOM.real(pick_byte + 8)}; }
};

bool is_offset_curve(const ElementPointer& e) {
  return e.index != 0 && C_mgqry_getgt(&e) == kCurve && C_mgqry_getsgt(&e) == kOffsetCurve;
}

// The copy's line style, width, colour and line-end marks become those of
// `from` (user styles and table widths with their data).
void give_attributes(const ElementPointer& from, const ElementPointer& copy) {
  qz::corner::HeaderValues source{}, made{};
  int length = 0;
  C_mgqry_retrvh(&from, source.data(), &length);
  if (source[qz::corner::kLineStyle] >= kUserStyle) {
    int style = 0;
    std::int32_t data[2] = {0, 0};
    C_styl2_getstyl(&from, &style, data);
    C_styl2_chgstyl(&copy, style, data[0], data[1]);
  }
  if (source[qz::corner::kLineWidth] == kTableWidth) {
    int code = 0, entry = 0, attribute = 0;
    double width = 0.0;
    if (C_mgqry_getwdth(&from, &code, &entry, &attribute, &width) == 0)
      C_styl2_chgwdth(&copy, code, width, attribute);
  }
  C_mgqry_retrvh(&copy, made.data(), &length);
  if (source[qz::corner::kLineStyle] < kUserStyle) made[qz::corner::kLineStyle] = source[qz::corner::kLineStyle];
  if (source[qz::corner::kLineWidth] != kTableWidth) made[qz::corner::kLineWidth] = source[qz::corner::kLineWidth];
  for (std::size_t k = qz::corner::kColour; k <= qz::corner::kLineEnd2; ++k) made[k] = source[k];
  C_mgrpl_replch(&copy, made.data());
}

class Solver {
 public:
  Solver(ElementPointer* first, ElementPointer* second)
      : e_{Element{first, *first, cn::kFirstSegmentPickByte}, Element{second, *second, cn::kSecondSegmentPickByte}} {}
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;
  // On every return: offset curves of the solve, curve copies and segment
  // lines are erased and the caller's pointers put back.
  ~Solver() {
    int st = 0;
    for (Element& e : e_)
      if (is_offset_curve(e.offset)) C_meers_delosp(&e.offset, &st);
    for (Element& e : e_) {
      if (e.copy_offset.index != 0) C_meers_delosp(&e.copy_offset, &st);
      if (e.copy.index != 0) C_mgers_erasee(&e.copy, &st);
      if (e.segment_line.index != 0) C_mgers_erasee(&e.segment_line, &st);
      *e.argument = e.caller;
    }
  }

  int solve(int arcChoice1, int arcChoice2, int* noMeet, double r, const double refs[4], double arc[5],
            double corner[2], double T1[2], double T2[2]);

 private:
  int replace_multi_line(Element& e);
  int replace_curve(Element& e, const P2& side);
  int tangent_points(double r, P2& t1, P2& t2);
  int corner_point(bool meet, P2& corner);
  bool circle_centre(const Element& e, P2& out, bool& known);
  bool new_mark(const P2& at) { return store_element(kPoint, 1, at.data(), 2, mark_); }
  // A candidate that the search has seen already (the first one included).
  bool seen(const P2& p) const {
    for (const P2& q : candidates_)
      if (distance_of(p, q) <= qz::geom::resolution()) return true;
    return candidates_.size() >= kMaxCandidates;
  }

  std::array<Element, 2> e_;
  P2 ref1_{}, ref2_{};
  P2 centre_{};
  ElementPointer mark_{};
  std::vector<P2> candidates_;  // the first candidate first
  int count_ = 0;               // restarts from the first candidate
};

// A multi-line is solved on a hidden line of its picked segment.
int Solver::replace_multi_line(Element& e) {
  if (e.type != kMultiLine) return kDone;
  P2 at = e.pick();
  double line[5];
  int segment = 0, st = 0;
  C_meqry_mlmkln(1, e.argument, at.data(), &segment, line, &st);
  if (st != kSegmentFound) return kSolverNoFillet;
  if (!store_element(kLine, 0, line, 5, e.segment_line)) return kSolverNotStored;
  *e.argument = e.segment_line;
  e.read_kind();
  return kDone;
}

// A curve that may not be changed is solved on a hidden copy (an
// offset curve on a hidden copy of its base). The copy's offset-group words
// are cleared at once, so that the offsets made on it form a group of its
// own and never join the group of the curve it was copied from.
int Solver::replace_curve(Element& e, const P2& side) {
  if (e.type != kCurve || C_parts_modelm(e.argument) != 0) return kDone;
  ElementPointer source = *e.argument;
  if (e.subtype == kOffsetCurve) {
    std::int32_t base = 0;
    if (C_mgqry_retrve_l(e.argument, 1, kBaseWord, &base) != 0 || base == 0) return kSolverNoFillet;
    source = {e.argument->model, base};
  }
  int st = 0;
  C_mgcrt_cpyelt(&source, qz::vmi::HeaderValues{}, &e.copy, &st);
  if (st == QZ_STORE_FULL) return kSolverNotStored;
  if (st != 0) {
    e.copy = {};
    return kSolverNoFillet;
  }
  const int source_subtype = C_mgqry_getsgt(&source);
  const int length = C_mgqry_getdleng(&e.copy);
  if (source_subtype != kOffsetCurve && source_subtype != kPointCurve && length >= kGroupWords) {
    const std::int32_t none[kGroupWords] = {0, 0};
    C_mgrpl_replce_l(&e.copy, kGroupWords, length - kGroupWords, none);
  }
  if (e.subtype == kOffsetCurve) {
    give_attributes(*e.argument, e.copy);
    C_mgrpl_sho(12, &e.copy);
    const std::int32_t copy_attributes = OFCM1.word(of1::kCopyAttributes);
    const std::int32_t running = OFCM1.word(of1::kOffsetFunction);
    OFCM1.word(of1::kCopyAttributes) = 1;
    OFCM1.word(of1::kOffsetFunction) = 1;
    double points[4] = {side[0], side[1], 0.0, 0.0};
    double none = 0.0;
    C_fkof1_offutl(0, &e.copy, points, &none, &e.copy_offset, &st);
    OFCM1.word(of1::kCopyAttributes) = copy_attributes;
    OFCM1.word(of1::kOffsetFunction) = running;
    if (st != 0) {
      e.copy_offset = {};
      return st == kOffsetStoreFailed ? kSolverNotStored : kSolverNoFillet;
    }
    double total = 0.0;
    C_mgqry_retrve(e.argument, 1, kOffsetReal, &total);
    C_mgrpl_replce(&e.copy_offset, 1, kOffsetReal, &total);
    C_disp_bright(1, e.argument);
    C_mgrpl_sho(12, &e.copy_offset);
    *e.argument = e.copy_offset;
  } else {
    C_mgrpl_sho(12, &e.copy);
    *e.argument = e.copy;
  }
  e.read_kind();
  return kDone;
}

// The tangent points on both elements for the centre found,
// with the tangency check and the candidate search on ellipse-type curves
// and the distance check on other curves.
int Solver::tangent_points(double r, P2& t1, P2& t2) {
  Element& first = e_[0];
  Element& second = e_[1];
  const P2 first_candidate = candidates_.front();
  auto restart = [&](int count) {
    centre_ = first_candidate;
    count_ = count;
    if (!new_mark(centre_)) return false;
    set_references(centre_, centre_);
    return true;
  };
  for (;;) {
    // The first element's tangent point; on an ellipse-type curve the
    // tangency is checked and further candidates are searched.
    bool found = point_of(mark_, *first.argument, t1);
    while (first.ellipse() && count_ < kRestarts) {
      if (found && C_cross_check(first.argument, centre_.data(), t1.data(), r) == 0) break;
      P2 next{};
      if (C_next_inter(&first.offset, &second.offset, r, centre_.data(), next.data(), &mark_) == 0 && !seen(next)) {
        candidates_.push_back(next);
        centre_ = next;
        const P2& ref = count_ == 0 ? ref1_ : ref2_;
        set_references(ref, ref);
      } else if (!restart(count_ + 1)) {
        return kSolverNotStored;
      }
      found = point_of(mark_, *first.argument, t1);
    }
    if (!found) return kSolverNoFillet;
    // On another curve the point must lie at the radius, or a probe find one.
    if (first.other_curve() && r != 0.0 && C_fkcn1_cnrdst(centre_.data(), t1.data(), r) != 0 &&
        C_fkcn1_cnrsrch(&mark_, first.argument, r, t1.data()) != 0)
      return kSolverNoFillet;
    // The second element's; a failed tangency on an ellipse-type curve
    // moves the centre and starts again with the first element.
    found = point_of(mark_, *second.argument, t2);
    if (second.ellipse() && count_ == 0 &&
        !(found && C_cross_check(second.argument, centre_.data(), t2.data(), r) == 0)) {
      P2 next{};
      if (C_next_inter(&second.offset, &first.offset, r, centre_.data(), next.data(), &mark_) == 0 && !seen(next)) {
        candidates_.push_back(next);
        centre_ = next;
        set_references(ref2_, ref2_);
      } else if (!restart(kRestarts)) {
        return kSolverNotStored;
      }
      continue;
    }
    if (!found) return kSolverNoFillet;
    if (second.other_curve() && r != 0.0 && C_fkcn1_cnrdst(centre_.data(), t2.data(), r) != 0 &&
        C_fkcn1_cnrsrch(&mark_, second.argument, r, t2.data()) != 0)
      return kSolverNoFillet;
    return kDone;
  }
}

// The centre of the circle an element runs on: an arc's centre, an
// ellipse-type curve's circle centre. known false for other elements; false
// when an ellipse-type curve has no circle data.
bool Solver::circle_centre(const Element& e, P2& out, bool& known) {
  known = true;
  if (e.arc()) {
    out = e.centre;
    return true;
  }
  if (e.ellipse()) {
    double data[5];
    int st = 0;
    C_splin_cvrpel(e.argument, data, &st);
    out = {data[0], data[1]};
    return st == 0;
  }
  known = false;
  return true;
}

// The theoretical corner point.
int Solver::corner_point(bool meet, P2& corner) {
  if (meet) {
    set_references(ref2_, ref2_);
    return point_of(*e_[0].argument, *e_[1].argument, corner) ? kDone : kSolverNoFillet;
  }
  // The crossing of the offsets nearest UTLTY A and B reflected through p.
  auto reflected_crossing = [&](const P2& p, P2& m) {
    set_references(reflect(utlty(ut::kReferenceAByte), p), reflect(utlty(ut::kReferenceBByte), p));
    return point_of(e_[0].offset, e_[1].offset, m);
  };
  if (e_[0].line() || e_[1].line()) {
    const Element& line = e_[0].line() ? e_[0] : e_[1];
    const Element& other = e_[0].line() ? e_[1] : e_[0];
    double record[5];
    if (C_mgqry_retrve(line.argument, 5, 0, record) != 0) return kSolverNoFillet;
    if (other.arc()) {
      C_intsc_ptxln(other.centre.data(), record, corner.data());
    } else if (other.ellipse()) {
      P2 c{}, f{}, m{};
      bool known = false;
      if (!circle_centre(other, c, known)) return kSolverNoFillet;
      C_intsc_ptxln(c.data(), record, f.data());
      if (!reflected_crossing(f, m)) return kSolverNoFillet;
      const P2 mid = midpoint(centre_, m);
      C_intsc_ptxln(mid.data(), record, corner.data());
    }
    return kDone;
  }
  P2 c1{}, c2{};
  bool known1 = false, known2 = false;
  if (!circle_centre(e_[0], c1, known1) || !circle_centre(e_[1], c2, known2)) return kSolverNoFillet;
  if (!known1 || !known2) return kDone;
  const P2 mid = midpoint(c1, c2);
  if (e_[0].arc() && e_[1].arc()) {
    corner = mid;
    return kDone;
  }
  P2 m{};
  if (!reflected_crossing(mid, m)) return kSolverNoFillet;
  corner = midpoint(centre_, m);
  return kDone;
}

int Solver::solve(int arcChoice1, int arcChoice2, int* noMeet, double r, const double refs[4], double arc[5],
                  double corner[2], double T1[2], double T2[2]) {
  ref1_ = {refs[0], refs[1]};
  ref2_ = {refs[2], refs[3]};
  for (Element& e : e_) e.read_kind();
  for (Element& e : e_)
    if (const int st = replace_multi_line(e); st != kDone) return st;
  if (const int st = replace_curve(e_[0], ref1_); st != kDone) return st;
  if (const int st = replace_curve(e_[1], ref2_); st != kDone) return st;
  // Centres and radii of arcs.
  for (Element& e : e_) {
    if (!e.arc()) continue;
    double data[3];
    if (C_mgqry_retrve(e.argument, 3, 0, data) != 0) return kSolverNoFillet;
    e.centre = {data[0], data[1]};
    e.radius = data[2];
  }
  // Do the elements meet near UTLTY A and B?
  bool reverse = false;
  *noMeet = 0;
  P2 crossing{};
  {
    const P2 a = utlty(ut::kReferenceAByte), b = utlty(ut::kReferenceBByte);
    int st = 0;
    C_intsc_point(e_[0].argument, e_[1].argument, a.data(), b.data(), crossing.data(), &st);
    if (st == 1) {
      *noMeet = 1;
      if (arcChoice2 == 1) return kSolverNoFillet;
      reverse = arcChoice1 == 1;
    } else if (st != 0) {
      return kSolverNoFillet;
    }
  }
  // Both offsets, towards ref2 (away from it with arcChoice2).
  r = std::fabs(r);
  std::array<double, 2> d = {r, r};
  for (std::size_t k = 0; k < 2; ++k) {
    if (reverse && e_[k].arc()) d[k] = r - 2.0 * e_[k].radius;
    if (arcChoice2 == 1) d[k] = -d[k];
  }
  set_references(ref1_, ref2_);
  for (std::size_t k = 0; k < 2; ++k) {
    set_utlty(ut::kReferenceBByte, ref2_);
    ElementPointer work1{}, work2{};
    const P2 pick = e_[k].pick();
    int st = 0;
    C_fkcn1_crnrof(&work1, &work2, 0, e_[k].argument, &d[k], &e_[k].offset, pick.data(), &st);
    if (st == kOffsetStoreFailed) return kSolverNotStored;
    if (st != 0) {
      e_[k].offset = {};
      return kSolverNoFillet;
    }
  }
  // The centre: the crossing of the offsets.
  P2 a = ref2_, b = ref2_;
  if (reverse && e_[0].arc()) a = reflect(a, e_[0].centre);
  if (reverse && e_[1].arc()) b = reflect(b, e_[1].centre);
  set_references(a, b);
  if (!point_of(e_[0].offset, e_[1].offset, centre_)) return kSolverNoFillet;
  corner[0] = centre_[0];
  corner[1] = centre_[1];
  // Its mark, the first candidate.
  if (!new_mark(centre_)) return kSolverNotStored;
  set_references(centre_, centre_);
  candidates_.push_back(centre_);
  count_ = 0;
  // The tangent points, reflected back in the reversed construction.
  P2 t1{}, t2{};
  if (const int st = tangent_points(r, t1, t2); st != kDone) return st;
  if (reverse && e_[0].arc()) t1 = reflect(t1, e_[0].centre);
  if (reverse && e_[1].arc()) t2 = reflect(t2, e_[1].centre);
  // The arc's angles.
  const double resolution = qz::geom::resolution();
  const double v1[2] = {t1[0] - centre_[0], t1[1] - centre_[1]};
  const double v2[2] = {t2[0] - centre_[0], t2[1] - centre_[1]};
  const double a1 = C_func1_atanx(v1[1], v1[0]), a2 = C_func1_atanx(v2[1], v2[0]);
  const double c = C_geom_v2cros(v1, v2);
  // The arc from the first radius to the second when it turns
  // counter-clockwise, else from the second to the first: at most a half
  // turn.
  double start = c > 0.0 ? a1 : a2, end = c > 0.0 ? a2 : a1;
  while (end <= start) end += qz::geom::kTwoPi;
  if (std::fabs(c) < resolution) {
    // Opposite tangent points (a half circle): the side of ref1 against
    // the line through them orders the arc. Coinciding tangent points
    // would make a full turn: no fillet. The cross product is an area,
    // so with a small radius it falls below the resolution long before
    // the points are opposite; the side of ref1 is then taken only where
    // it gives an arc of at most a half turn.
    double line[5], foot[2];
    int st = 0;
    C_geom_ptlpt(t1.data(), t2.data(), line, &st);
    if (st != 0) return kSolverNoFillet;
    C_intsc_ptxln(ref1_.data(), line, foot);
    const double towards[2] = {foot[0] - ref1_[0], foot[1] - ref1_[1]};
    const bool forward = C_geom_v2dot(line, towards) < 0.0;
    double side_start = forward ? a1 : a2, side_end = forward ? a2 : a1;
    while (side_end <= side_start) side_end += qz::geom::kTwoPi;
    if (!(side_end - (side_start + qz::geom::kPi) > resolution)) {
      start = side_start;
      end = side_end;
    }
  }
  // No more than a half turn; the large arc when asked for.
  if (end - (start + qz::geom::kPi) > resolution) return kSolverNoFillet;
  if (arcChoice1 == 1 && !reverse) {
    const double old_start = start;
    start = end;
    end = old_start;
    if (start > qz::geom::kPi) start -= qz::geom::kTwoPi;
    while (end <= start) end += qz::geom::kTwoPi;
    if (end > start + qz::geom::kTwoPi) end -= qz::geom::kTwoPi;
  }
  P2 point = centre_;
  if (const int st = corner_point(*noMeet == 0, point); st != kDone) return st;
  arc[0] = centre_[0];
  arc[1] = centre_[1];
  arc[2] = r;
  arc[3] = start;
  arc[4] = end;
  corner[0] = point[0];
  corner[1] = point[1];
  T1[0] = t1[0];
  T1[1] = t1[1];
  T2[0] = t2[0];
  T2[1] = t2[1];
  return kDone;
}
}  // namespace

// The next crossing of the line with the curve after `from` along the
// curve (a quarter segment on), round the curve once: pass 1 from there to
// the last segment, pass 2 from the first segment to from's one.
extern "C" int C_lnxrp_next(int mode, const double line[5], const ElementPointer* curve, const double from[2],
                            double point[2], double point2[2], int* segment, int pair[2]) {
  const double base[2] = {line[2] * line[0], line[2] * line[1]};
  // Mode 1 keeps the crossings within the line's range: the position along
  // the line (p.x n.y - p.y n.x) between its start and end parameters, ends
  // included.
  const double start = line[3], end = line[4];
  const auto in_range = [&](const double* p) {
    const double along = p[0] * line[1] - p[1] * line[0];
    return (along - start) * (end - along) >= 0.0;
  };
  int segments = 0, st = 0;
  C_splin_spinfo(curve, &segments, nullptr, nullptr, nullptr, nullptr, &st);
  if (st != 0 || segments < 1) return 1;
  double foot[2], tangent[2], u0 = 0.0;
  int s0 = 0;
  C_splin_ptxrp(from, curve, from, foot, tangent, &s0, &u0, &st);
  if (st != 0) return 1;
  double t = u0 + kSearchStep;
  if (t >= 1.0) {
    ++s0;
    t -= 1.0;
  }
  struct Pass {
    int from, to;
  };
  const Pass passes[2] = {{s0, segments}, {1, s0 < segments ? s0 : segments}};
  for (const Pass& pass : passes) {
    for (int s = pass.from; s <= pass.to; ++s) {
      double bay[QZ_BAY_REALS];
      if (C_splin_getbay(curve, s, bay) == 0 && C_splin_blnbay(bay, bay) == 0) {
        for (int step = 0; step < kStepsPerSegment && t < 1.0; ++step) {
          const double lo = t, hi = std::fmin(lo + kSearchStep, 1.0);
          double params[2];
          int found = 0;
          C_intsc_lnxrp2(base, line, bay, lo, hi, params, point, point2, pair, &found);
          if (found == 0 && (mode != 1 || in_range(point))) {
            *segment = s;
            return 0;
          }
          t = hi;
        }
      }
      t = 0.0;
    }
  }
  return 1;
}

extern "C" void C_fkcn1_cornr2(ElementPointer* first, ElementPointer* second, int arcChoice1, int arcChoice2,
                               int* noMeet, double r, const double refs[4], double arc[5], double corner[2],
                               double T1[2], double T2[2], int* status) {
  int local_status = 0, local_meet = 0;
  int& st = status != nullptr ? *status : local_status;
  int* meet = noMeet != nullptr ? noMeet : &local_meet;
  if (first == nullptr || second == nullptr || refs == nullptr || arc == nullptr || corner == nullptr ||
      T1 == nullptr || T2 == nullptr) {
    st = kSolverNoFillet;
    return;
  }
  Solver solver(first, second);
  st = solver.solve(arcChoice1, arcChoice2, meet, r, refs, arc, corner, T1, T2);
}
