// The chamfer builder: one chamfer line between two lines at the chamfer
// distance from their corner along the first line and at the chamfer angle
// to it, the lines trimmed to it, and a point at the theoretical corner.
// Hidden construction elements (an offset of the first line, a circle round
// the corner, trial lines) serve the intersections and are erased as soon
// as each has been used.
//
// Workload: one call per chamfer; a handful of stores and intersections.
#include <array>
#include <cmath>
#include <cstdint>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_corner.h"
#include "QZFK3/internal/fkcn1_modify.h"
#include "QZFK3/internal/fkcn1_steps.h"
#include "common/model_word.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzfk3.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzparts2.h"
#include "qzpd1.h"
#include "qzut2.h"
#include "qzut3.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

namespace cn = qz::corner::cn;
namespace ut = qz::corner::ut;

// Offset of the first line that finds the inside of the corner on the
// second (model units).
constexpr double kInsideOffset = 0.1;
// Two directions from the corner within this (radians) point the same way.
constexpr double kSameSide = 0.01;
constexpr int kTries = 3;
constexpr int kOffsetNotStored = 3;

void set_point(std::size_t byte, const double p[2]) {
  UTLTY.set_real(byte, p[0]);
  UTLTY.set_real(byte + 8, p[1]);
}

// The hidden construction elements of one build: each is erased as soon as
// its intersection has been taken, and whatever is left on the way out.
class Construction {
 public:
  Construction() = default;
  Construction(const Construction&) = delete;
  Construction& operator=(const Construction&) = delete;
  ~Construction() { erase(); }
  ElementPointer* slot() { return &element_; }
  void erase() {
    int st = 1;
    if (element_.index != 0) C_mgqry_ptrchk(&element_, &st);
    if (st == 0) C_mgers_erasee(&element_, &st);
    element_ = {};
  }

 private:
  ElementPointer element_{};
};

// The crossing of a and b nearest the UTLTY references.
bool utlty_crossing(const ElementPointer& a, const ElementPointer& b, double out[2]) {
  const P2 ra = utlty(ut::kReferenceAByte), rb = utlty(ut::kReferenceBByte);
  int st = 0;
  C_intsc_point(&a, &b, ra.data(), rb.data(), out, &st);
  return st == 0;
}

// Stores a hidden construction element; false when not stored.
bool store_hidden(int type, const double* values, int n, Construction& c) {
  const auto header = qz::corner::header_values(type, 0, 0);
  int st = 0;
  C_mgcrt_stoelm(header.data(), n, values, qz::vmi::Word{}, c.slot(), &st);
  if (st != 0) *c.slot() = {};
  return st == 0;
}

// R1 on the first line lies on the same side of the corner as the inside
// point Q when the directions from P to both agree within kSameSide.
bool same_side(const P2& P, const P2& Q, const P2& R) {
  const double a = C_func1_atanx(P[1] - Q[1], P[0] - Q[0]);
  const double b = C_func1_atanx(P[1] - R[1], P[0] - R[0]);
  const double d = std::fabs(a - b);
  return d <= kSameSide || std::fabs(qz::geom::kTwoPi - d) <= kSameSide;
}

double into_turn(double a) {
  if (a < 0.0) return a + qz::geom::kTwoPi;
  if (a >= qz::geom::kTwoPi) return a - qz::geom::kTwoPi;
  return a;
}

struct Lines {
  ElementPointer* l[2];
  double saved[2][5];
};

// Trims one line to its new end unless it is protected; the show flag is
// cleared first in every case (the builder shows both lines at the end).
bool trim_line(ElementPointer* line, const P2& end, int side, std::size_t segment_word, std::size_t pick_byte) {
  C_mgrpl_sho(2, line);
  if (C_pdu_pdelm(line, 1, 1, 1) != 0) return true;
  const P2 ra = utlty(ut::kReferenceAByte), rb = utlty(ut::kReferenceBByte);
  const P2 pick = {CNCOM.real(pick_byte), CNCOM.real(pick_byte + 8)};
  int st = 0;
  C_fkcn1_cnends(4, line, 1, end.data(), ra.data(), rb.data(), CNCOM.word(segment_word), &side, pick.data(), &st);
  return st == 0;
}

// The chamfer line's five values and the corner P, or the failure.
int build(const double ref[2], const Lines& lines, double d, double alpha, double chamfer[5], P2& P) {
  const ElementPointer L1 = *lines.l[0], L2 = *lines.l[1];
  Construction offset, circle, trial;
  double points[4] = {ref[0], ref[1], 0.0, 0.0};
  double distance = kInsideOffset;
  int st = 0;
  C_fkof1_offutl(0, &L1, points, &distance, offset.slot(), &st);
  if (st != 0) {
    *offset.slot() = {};
    return st == kOffsetNotStored ? kNotStored : kNoChamfer;
  }
  P2 Q{};
  if (!utlty_crossing(L1, L2, P.data()) || !utlty_crossing(L2, *offset.slot(), Q.data())) return kNoChamfer;
  offset.erase();
  // Lines that meet beyond the model's values have no chamfer.
  if (!all_within_model(P)) return kNoChamfer;

  const double round[5] = {P[0], P[1], d, 0.0, qz::geom::kTwoPi};
  if (!store_hidden(3, round, 5, circle)) return kNotStored;
  P2 R1{};
  if (!utlty_crossing(*circle.slot(), L1, R1.data())) return kNoChamfer;
  circle.erase();

  const double theta1 = C_func1_atanx(-lines.saved[0][0], lines.saved[0][1]);
  double s = alpha;
  P2 R2{};
  bool found = false;
  for (int k = 0; k < kTries && !found; ++k, s = -s) {
    const double phi = into_turn(theta1 + s);
    const double nx = -std::sin(phi), ny = std::cos(phi);
    const double record[5] = {nx, ny, nx * R1[0] + ny * R1[1], 0.0, qz::geom::kTwoPi};
    if (!store_hidden(2, record, 5, trial)) return kNotStored;
    found = utlty_crossing(*trial.slot(), L2, R2.data()) && same_side(P, Q, R2);
    trial.erase();
  }
  if (!found) return kNoChamfer;
  C_geom_ptlpt(R1.data(), R2.data(), chamfer, &st);
  if (st != 0) return kNoChamfer;
  // The one check of what the chamfer is about to store: the chamfer line
  // and the points the lines are trimmed or extended to (with each line's
  // parameter there) within the model's values, else no chamfer.
  if (!all_within_model({chamfer, 5}) || !all_within_model(R1) || !all_within_model(R2) ||
      !line_parameter_within_model(lines.saved[0], R1.data()) || !line_parameter_within_model(lines.saved[1], R2.data()))
    return kNoChamfer;

  const int trimming = CNCOM.word(cn::kTrimming);
  if (trimming != kTrimNeither) {
    set_point(ut::kReferenceAByte, ref);
    set_point(ut::kReferenceBByte, ref);
    int side1 = 0, side2 = 0;
    C_fkcn1_qudrnt(0, lines.l[0], lines.l[1], P.data(), &side1, &side2, &st);
    if (st == kQuadrantNotStored) return kNotStored;
    if (st != 0) return kNoChamfer;
    side1 = side1 == 0 ? 1 : 0;
    side2 = side2 == 0 ? 1 : 0;
    if (trimming != kTrimSecond && !trim_line(lines.l[0], R1, side1, cn::kFirstSegment, cn::kFirstSegmentPickByte))
      return kNoChamfer;
    if (trimming != kTrimFirst && !trim_line(lines.l[1], R2, side2, cn::kSecondSegment, cn::kSecondSegmentPickByte))
      return kNoChamfer;
  }
  return kDone;
}

}  // namespace

extern "C" int C_fkcn1_cham_mak(const double ref[2], ElementPointer* first, ElementPointer* second,
                                ElementPointer* chamferLine, ElementPointer* cornerPoint) {
  int axis_number = 0;
  double axis[5] = {0.0, 0.0, 1.0, 0.0, 1.0};
  C_meqry_getax(&axis_number, axis);
  const double d = std::fabs(CNCOM.real(cn::kChamferDistanceByte) * axis[4]);
  const double alpha = CNCOM.real(cn::kChamferAngleByte);
  set_point(ut::kReferenceBByte, ref);
  set_point(ut::kReferenceAByte, ref);
  Lines lines{{first, second}, {}};
  for (int k = 0; k < 2; ++k) {
    C_mgqry_retrve(lines.l[k], 5, 0, lines.saved[k]);
    C_parts_rmvhdinf(lines.l[k]);
  }

  double chamfer[5] = {};
  P2 P{};
  int result = build(ref, lines, d, alpha, chamfer, P);
  if (result == kDone) {
    C_mgqry_update(0);
    C_disp_bright(1, first);
    C_disp_bright(1, second);
    int st = 0;
    const auto line_header = qz::corner::header_values(2, 0, 1);
    C_mgcrt_stoelm(line_header.data(), 5, chamfer, qz::vmi::Word{}, chamferLine, &st);
    if (st != 0 || C_fkcn1_mkinhelm(first, second, chamferLine) != 0) {
      result = kNotStored;
    } else {
      const auto point_header = qz::corner::header_values(1, 0, 1);
      C_mgcrt_stoelm(point_header.data(), 2, P.data(), qz::vmi::Word{}, cornerPoint, &st);
      if (st != 0) result = kNotStored;
    }
  }
  if (result != kDone) {
    C_mgqry_update(0);
    if (result == kNotStored) DLM_msg_clrlin(2);
    for (int k = 0; k < 2; ++k) {
      C_mgrpl_sho(2, lines.l[k]);
      C_mgrpl_replce(lines.l[k], 2, 3, &lines.saved[k][3]);
      C_mgrpl_sho(1, lines.l[k]);
      C_disp_bright(1, lines.l[k]);
    }
    return result;
  }
  C_disp_shdupelm(1, first, 2);
  C_disp_shdupelm(1, second, 2);
  C_mgrpl_sho(1, first);
  C_mgrpl_sho(1, second);
  C_mgrpl_sho(1, cornerPoint);
  C_mgrpl_sho(1, chamferLine);
  return kDone;
}
