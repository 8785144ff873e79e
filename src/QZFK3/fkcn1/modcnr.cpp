// The fillet rebuilder of corner modify: works out, on hidden working
// copies of the two neighbours, the new fillet arc of a radius (or the
// sharp corner for radius 0) and the neighbours trimmed or extended to it,
// and hands back the new data without changing the corner itself.
//
// Workload: one call per rebuild; two copies, one fillet solve, two trims.
#include <algorithm>
#include <cstdint>

#include "common/model_word.h"
#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkcn1_corner.h"
#include "QZFK3/internal/fkcn1_modify.h"
#include "QZFK3/internal/fkcn1_steps.h"
#include "qz_tolerance.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzut2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

namespace cn = qz::corner::cn;
namespace ut = qz::corner::ut;

constexpr int kSharp = -1;
constexpr int kNoFillet = 1;
constexpr int kGaveUp = 2;
constexpr int kMayNotErase = 3;

// The two working copies, erased on every way out.
class Copies {
 public:
  Copies() = default;
  Copies(const Copies&) = delete;
  Copies& operator=(const Copies&) = delete;
  ~Copies() {
    for (ElementPointer& c : copy_) {
      int st = 1;
      if (c.index != 0) C_mgqry_ptrchk(&c, &st);
      if (st == 0) C_mgers_erasee(&c, &st);
      c = {};
    }
    qz::corner::set_pointer_at(CNCOM, cn::kFirstElementByte, ElementPointer{});
    qz::corner::set_pointer_at(CNCOM, cn::kSecondElementByte, ElementPointer{});
  }
  // Copies the neighbour into slot k (0 or 1) and CNCOM; false when not stored.
  bool make(int k, const ElementPointer* source) {
    int st = 0;
    C_mgcrt_cpyelt(source, qz::vmi::HeaderValues{}, &copy_[k], &st);
    if (st != 0) {
      copy_[k] = {};
      return false;
    }
    C_mgrpl_sho(12, &copy_[k]);
    qz::corner::set_pointer_at(CNCOM, k == 0 ? cn::kFirstElementByte : cn::kSecondElementByte, copy_[k]);
    CNCOM.word(k == 0 ? cn::kFirstType : cn::kSecondType) = C_mgqry_getgt(&copy_[k]);
    return true;
  }
  ElementPointer* at(int k) { return &copy_[k]; }

 private:
  ElementPointer copy_[2]{};
};

// The segment of a multi-line neighbour that the fillet meets: segment 1
// when the meeting point is its first point, else its last segment (the
// segments whose points the trim moves). The segment word and pick of the
// slot are set from it, so that the solver and the trim work on that
// segment and not on what an earlier corner left in CNCOM; for any other
// neighbour the word is cleared and the pick is the meeting point.
void segment_at_meeting(const ElementPointer& neighbour, const double meet[2], std::size_t segment_word,
                        std::size_t pick_byte) {
  int segment = 0;
  if (C_mgqry_getgt(&neighbour) == kMultiLine) {
    double first[2], last[2], line[5];
    double at[2] = {meet[0], meet[1]};
    int st = 0, segments = 0;
    C_mgqry_ends(&neighbour, first, last, &st);
    if (st == 0) C_meqry_mlmkln(2, &neighbour, at, &segments, line, &st);
    if (st == kSegmentFound && segments >= 1) segment = C_fkcn1_cnchkxy(first, meet) == 0 ? 1 : segments;
  }
  CNCOM.word(segment_word) = segment;
  CNCOM.set_real(pick_byte, meet[0]);
  CNCOM.set_real(pick_byte + 8, meet[1]);
}

// The data words of a copy: its payload length, 8 for a curve.
bool words_of(const ElementPointer& copy, int out[]) {
  std::int32_t header[QZ_HEADER_VALUES] = {};
  int n = 0;
  if (C_mgqry_retrvh(&copy, header, &n) != 0) return false;
  if (header[0] == kCurve) n = kCurveWords;
  if (n < 1 || n > qz::fk3::kModifyWords) return false;
  return C_mgqry_retrve_l(&copy, n, 0, reinterpret_cast<std::int32_t*>(out)) == 0;
}

}  // namespace

static_assert(sizeof(int) == sizeof(std::int32_t), "data words are ints");

extern "C" int C_fkcn1_modcnr(const ElementPointer* arc, const ElementPointer* first, const ElementPointer* second,
                              int type, double radius, const double ref[2], double newArc[5], int newFirst[],
                              int newSecond[]) {
  if (qz::geom::resolution() > radius) {
    int st = 0;
    C_mgers_erschk(arc, &st);
    if (st != 0) return kMayNotErase;
  }
  CNCOM.word(cn::kTrimming) = 1;
  Copies copies;
  if (!copies.make(0, first) || !copies.make(1, second)) return kGaveUp;

  double S[2], T[2];
  int st = 0;
  C_mgqry_ends(arc, S, T, &st);
  if (st != 0) return kNoFillet;
  // The fillet meets the first neighbour at its start: that end is the
  // solver's place of the first crossing when no crossing is found.
  double meet[2] = {S[0], S[1]};
  C_intsc_point(arc, copies.at(0), S, T, meet, &st);
  if (st != 0) {
    meet[0] = S[0];
    meet[1] = S[1];
  }
  segment_at_meeting(*first, S, cn::kFirstSegment, cn::kFirstSegmentPickByte);
  segment_at_meeting(*second, T, cn::kSecondSegment, cn::kSecondSegmentPickByte);
  UTLTY.set_real(ut::kReferenceBByte, meet[0]);
  UTLTY.set_real(ut::kReferenceBByte + 8, meet[1]);
  UTLTY.set_real(ut::kReferenceAByte, ref[0]);
  UTLTY.set_real(ut::kReferenceAByte + 8, ref[1]);
  CNCOM.word(cn::kArcChoice1) = type >= 2 ? 1 : 0;
  CNCOM.word(cn::kArcChoice2) = type == 3 ? 1 : 0;

  double corner[2] = {0.0, 0.0}, T1[2] = {0.0, 0.0}, T2[2] = {0.0, 0.0};
  const bool sharp = radius <= 0.0;
  if (sharp) {
    if (C_mgqry_retrve(arc, 5, 0, newArc) != 0) return kNoFillet;
    C_intsc_point(copies.at(0), copies.at(1), S, T, corner, &st);
    if (st != 0) return kNoFillet;
  } else {
    const double refs[4] = {ref[0], ref[1], ref[0], ref[1]};
    int no_meet = 0;
    C_fkcn1_cornr2(copies.at(0), copies.at(1), CNCOM.word(cn::kArcChoice1), CNCOM.word(cn::kArcChoice2), &no_meet,
                   radius, refs, newArc, corner, T1, T2, &st);
    if (st == 1) return kNoFillet;
    if (st != 0) return kGaveUp;
  }

  double s1[2], t1[2], s2[2], t2[2];
  C_mgqry_ends(first, s1, t1, &st);
  if (st != 0) return kNoFillet;
  C_mgqry_ends(second, s2, t2, &st);
  if (st != 0) return kNoFillet;
  int side1 = C_fkcn1_cnchkxy(s1, S) == 0 ? 1 : 0;
  int side2 = C_fkcn1_cnchkxy(s2, T) == 0 ? 1 : 0;
  const double* end1 = sharp ? corner : T1;
  const double* end2 = sharp ? corner : T2;
  // The one check of what the rebuild hands back: a corner point, arc or
  // neighbour end (with a line's parameter there) the model cannot hold is
  // no fillet.
  const auto end_within = [](const ElementPointer* e, const double* p) {
    if (!all_within_model({p, 2})) return false;
    double line[5] = {};
    if (C_mgqry_getgt(e) != kLine || C_mgqry_retrve(e, 5, 0, line) != 0) return true;
    return line_parameter_within_model(line, p);
  };
  if (!all_within_model(corner) || (!sharp && !all_within_model({newArc, 5})) || !end_within(copies.at(0), end1) ||
      !end_within(copies.at(1), end2))
    return kNoFillet;
  const double ra[2] = {UTLTY.real(ut::kReferenceAByte), UTLTY.real(ut::kReferenceAByte + 8)};
  const double rb[2] = {UTLTY.real(ut::kReferenceBByte), UTLTY.real(ut::kReferenceBByte + 8)};
  const double pick1[2] = {CNCOM.real(cn::kFirstSegmentPickByte), CNCOM.real(cn::kFirstSegmentPickByte + 8)};
  const double pick2[2] = {CNCOM.real(cn::kSecondSegmentPickByte), CNCOM.real(cn::kSecondSegmentPickByte + 8)};
  C_mgrpl_sho(12, copies.at(0));
  C_fkcn1_cnends(4, copies.at(0), 1, end1, ra, rb, CNCOM.word(cn::kFirstSegment), &side1, pick1, &st);
  if (st != 0) return kNoFillet;
  C_mgrpl_sho(12, copies.at(1));
  C_fkcn1_cnends(4, copies.at(1), 1, end2, ra, rb, CNCOM.word(cn::kSecondSegment), &side2, pick2, &st);
  if (st != 0) return kNoFillet;
  if (!words_of(*copies.at(0), newFirst) || !words_of(*copies.at(1), newSecond)) return kNoFillet;
  return sharp ? kSharp : kRebuilt;
}
