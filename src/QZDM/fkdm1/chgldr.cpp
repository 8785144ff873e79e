// Leader change of a dimension: builds or rebuilds the two-leg leader that
// carries the text off the dimension, puts the text back onto the
// dimension and removes the leader, removes it alone, or mirrors it about
// its bend.
//
// Workload: one call per leader edit or rubber-band position; touches the
// text and at most three members of one dimension.
#include <array>
#include <cmath>

#include "QZDM/internal/clearance.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/member_edit.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut3.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

// Status of a request turned down before anything is changed: a null set or record, subtypes 25
// and 26, a mode outside 1 to 5, mode 3 when a leader is already there, and modes 2 and 5 when
// there is none.
constexpr int kRefused = 9;

// The text angle in tenths of a degree, kept from one call to the next.
short iang = 0;


// Tenths of a degree of an angle in radians, turned so that no text reads
// upside down.
short readable_tenths(double radians) {
  double deg = radians * kDegreesPerRadian;
  if (deg < 0.0) deg += 360.0;
  // Half a tenth is added so that the cut to an integer below rounds to the nearest tenth.
  deg += deg < 0.0 ? -0.05 : 0.05;
  int t = static_cast<int>(deg * 10.0);
  // The left half of the circle is turned by 180 degrees: 135 degrees gives 1350 and becomes 3150,
  // 200 degrees gives 2000 and becomes 200. Straight up (900) stays, and straight down (2700)
  // becomes 900.
  if (t >= 901 && t <= 1799) {
    t += 1800;
  } else if (t >= 1800 && t <= 2700) {
    t -= 1800;
  }
  return static_cast<short>(t);
}

double angle_to(const Point& from, const Point& to) { return C_func1_atanx(to[1] - from[1], to[0] - from[0]); }

Point text_point_of(const ElementPointer& text) {
  double at[6] = {};
  int kind[2] = {0, 0};
  int st = 0;
  C_cptxt_brktxt(1, &text, kind, at, nullptr, nullptr, nullptr, &st);
  return {at[0], at[1]};
}

int set_text_position(const ElementPointer& text, const Point& to) {
  int st = 0;
  C_cptxt_modtxt(1, &text, nullptr, to.data(), nullptr, 0, nullptr, &st);
  return st;
}

// Mode 4: the leader legs and the dimension line's second part go.
void remove_leader(const ElementPointer* set) {
  const ElementPointer leg1 = slot(kSlotLeader1);
  // The mark at leg 1's first end is kept in savldr before the loop, since the leg cannot be read
  // once it is removed. Without a live leg savldr keeps its earlier value.
  if (live(leg1)) savldr = C_mgqry_gethend1(&leg1);
  for (std::size_t k : {kSlotLeader1, kSlotLeader2, kSlotExtension}) remove_member(set, k);
}

// Direction angle and reference point of a new leader (mode 1).
void direction_and_reference(int subtype, const Point& p, double& d, Point& q) {
  if (DMCM2.word(cm2::kLeaderForm56) != 0 && (subtype == 5 || subtype == 6 || subtype == 23 || subtype == 24)) {
    const MemberEnds dl = member_ends(slot(kSlotLine));
    // The direction points outward along the dimension line, towards the end that becomes the
    // reference point. Subtypes 6 and 24 take the end nearer the text; 5 and 23 keep the line's
    // second end.
    if ((subtype == 6 || subtype == 24) && C_geom_nearpt(dl.start.data(), dl.end.data(), p.data(), nullptr) == 1) {
      d = angle_to(dl.end, dl.start);
      q = dl.start;
    } else {
      d = angle_to(dl.start, dl.end);
      q = dl.end;
    }
  } else {
    const bool on_witness = DMCM2.word(cm2::kLeaderForm910) != 0;
    const auto r = member_reals(slot(on_witness ? kSlotWitness1 : kSlotLine));
    Point dir{};
    if (subtype == 7 || subtype == 8) {
      const double m = (r[3] + r[4]) / 2.0;
      q = {r[0] + r[2] * std::cos(m), r[1] + r[2] * std::sin(m)};
      dir = {std::sin(m), -std::cos(m)};
      if (subtype == 8) {
        const auto w = member_reals(slot(kSlotWitness1));
        dir = {w[0], w[1]};
      }
    } else {
      dir = {r[1], -r[0]};
      if (on_witness) {
        q = member_ends(slot(kSlotWitness1)).end;
      } else {
        const bool far_end = subtype == 9 || subtype == 10 || subtype == 13 || subtype == 17 || subtype == 18 ||
                             subtype == 21 || subtype == 22;
        const double t = far_end ? r[4] : (r[3] + r[4]) / 2.0;
        // A line is held as its unit normal (r[0], r[1]), its distance r[2] from the origin and a
        // range r[3] to r[4] along (r[1], -r[0]). With normal (0, 1), distance 5 and t = 3 the
        // point is (3, 5).
        q = {r[1] * t + r[2] * r[0], r[2] * r[1] - r[0] * t};
      }
    }
    d = C_func1_atanx(dir[1], dir[0]);
  }
  // A horizontal leader overrides the direction only; the reference point q stands.
  if (global_ldr_hzflg != 0) d = 0.0;
}

// Makes the legs and puts the text at the leader's text point.
int build_leader(const ElementPointer* set, double* record) {
  int just = 0, st = 0;
  C_fkdm2_makldr(set, record, &just, &st);
  if (st != 0) return st;
  const ElementPointer text = slot(kSlotText);
  text_off(text);
  remove_member(set, kSlotExtension);
  if ((st = load_text_parameters(text)) != 0) return st;
  TextParameters p = text_parameters();
  const int code = C_utdim_gt5dimgt(set);
  p.ints[5] = 2;
  p.ints[6] = (code == 3019 || code == 3021) ? 5 : 0;
  p.ints[0] = iang;
  set_text_parameters(p);
  if ((st = set_text_position(text, {record[0], record[1]})) != 0) return st;
  if ((st = store_text_parameters(text)) != 0) return st;
  text_on(text);
  return 0;
}

int make_from_point(const ElementPointer* set, int subtype, double* record) {
  const Point p{record[0], record[1]};
  // The two angles are copied out first because their places in the record are overwritten with
  // the reference point below.
  const double a = record[2], b = record[3];
  double d = 0.0;
  Point q{};
  direction_and_reference(subtype, p, d, q);
  double f = angle_to(q, p) - d;
  if (f < 0.0) f += 2.0 * kPi;
  double leader = 0.0;
  // The leader's slope follows the quadrant of the text about q, measured from d: +a in the first
  // and third, -a in the others. With d = 0 and a = 60 degrees, a text at 45 or 225 degrees gives
  // 60, one at 120 or 300 gives 300. The added full turn keeps the sum from going negative, and
  // the line after takes it off again.
  if (f < kPi / 2.0) {
    leader = a + d;
  } else if (f > kPi && f < 3.0 * kPi / 2.0) {
    leader = a + d + 2.0 * kPi;
  } else {
    leader = d + 2.0 * kPi - a;
  }
  if (leader > 2.0 * kPi) leader -= 2.0 * kPi;
  record[2] = q[0];
  record[3] = q[1];
  record[4] = leader;
  record[5] = DMCM2.word(cm2::kLeaderForm56) != 0 ? 0.0 : b + d;
  iang = readable_tenths(record[5]);
  return build_leader(set, record);
}

int make_from_angles(const ElementPointer* set, double* record) {
  if (live(slot(kSlotLeader1))) return kRefused;
  if (DMCM2.word(cm2::kLeaderForm56) != 0) record[5] = 0.0;
  iang = readable_tenths(record[5]);
  return build_leader(set, record);
}

// Mode 2: the text goes back onto the dimension, then the leader goes.
int put_back(const ElementPointer* set, int subtype, double* record) {
  const ElementPointer leg1 = slot(kSlotLeader1), leg2 = slot(kSlotLeader2);
  if (!live(leg1)) return kRefused;
  const ElementPointer text = slot(kSlotText), line = slot(kSlotLine), witness = slot(kSlotWitness1);
  const MemberEnds l1 = member_ends(leg1);
  const Point bend = member_ends(leg2).start;
  DMSPC.set_real(spc::kScratchPairByte, bend[0]);
  DMSPC.set_real(spc::kScratchPairByte + 8, bend[1]);
  // The old leader is written to the record while its legs still exist: text point, start of leg
  // 1, then the angles from the bend to each of the two.
  const Point x = text_point_of(text);
  record[0] = x[0];
  record[1] = x[1];
  record[2] = l1.start[0];
  record[3] = l1.start[1];
  record[4] = angle_to(bend, l1.start);
  record[5] = angle_to(bend, x);

  const bool one_witness = subtype == 9 || subtype == 10 || (subtype >= 19 && subtype <= 22);
  const bool line_form =
      DMCM2.word(cm2::kLeaderForm56) != 0 && (subtype == 5 || subtype == 6 || subtype == 23 || subtype == 24);
  // Subtypes without a branch of their own below put the text at leg 1's start and keep its angle.
  Point t = l1.start;
  int angle = 0, just = 2;
  int st = 0;
  if (subtype == 17 || subtype == 18) {
    int code = C_utdim_gt5dimgt(set);
    if (code == 0) code = C_mgqry_getgt(set);
    C_fkdm2_dt2pos(code, &line, &text);
    remove_leader(set);
    return 0;
  }
  if (one_witness) {
    t = member_ends(witness).end;
    const auto w = member_reals(witness);
    C_fkdm2_txtang(w[0], w[1], &angle, &just);
  } else if (subtype == 11) {
    const auto r = member_reals(line);
    double h = 0.0;
    C_fkdm2_dmtlen(&text, &h);
    // The text point lies one text length before the end of the line's range: an end at 50 and a
    // length of 8 give 42.
    const double at = r[4] - h;
    t = {r[1] * at + r[2] * r[0], r[2] * r[1] - r[0] * at};
  } else if (subtype == 13) {
    const auto r = member_reals(line);
    C_fkdm2_txtang(r[1], -r[0], &angle, &just);
    text_off(text);
    C_fkdm2_rddpos(2, &line, &witness, &text);
  } else if (line_form) {
    const MemberEnds dl = member_ends(line);
    C_intsc_ptxpt(dl.start.data(), dl.end.data(), t.data());
    const auto r = member_reals(line);
    C_fkdm2_txtang(r[0], r[1], &angle, &just);
  }

  // Subtype 13 was already taken off the screen and placed by C_fkdm2_rddpos, so t does not apply
  // to it.
  if (subtype != 13) {
    text_off(text);
    if ((st = set_text_position(text, t)) != 0) return st;
  }
  if ((st = load_text_parameters(text)) != 0) return st;
  TextParameters p = text_parameters();
  if (one_witness || subtype == 13 || line_form) p.ints[0] = angle;
  if (subtype != 13) p.ints[5] = one_witness ? just : 2;
  if (one_witness) p.ints[6] = 2;
  set_text_parameters(p);
  if ((st = store_text_parameters(text)) != 0) return st;
  text_on(text);
  // The leader goes last, so an error return above leaves its legs in place.
  remove_leader(set);
  return 0;
}

// Mode 5: leg 2 and the text are mirrored about the bend.
int mirror(const ElementPointer*) {
  const ElementPointer leg1 = slot(kSlotLeader1), leg2 = slot(kSlotLeader2), text = slot(kSlotText);
  if (!live(leg1)) return kRefused;
  const MemberEnds l2 = member_ends(leg2);
  const Point& b = l2.start;
  // Reflection through the bend: with the bend at (10, 5), an end at (16, 5) goes to (4, 5). The
  // new record is built before any change, so a failure here leaves leg and text alone.
  const Point e2{2.0 * b[0] - l2.end[0], 2.0 * b[1] - l2.end[1]};
  std::array<double, 5> rec{};
  int st = 0;
  C_geom_ptlpt(b.data(), e2.data(), rec.data(), &st);
  if (st != 0) return st;
  const Point x = text_point_of(text);
  const Point x2{2.0 * b[0] - x[0], 2.0 * b[1] - x[1]};
  if (screen_output()) C_fkdm2_dmssr1(&leg2);
  C_mgrpl_replce(&leg2, 5, 0, rec.data());
  if (screen_output()) C_fkdm2_dmssr0(&leg2);
  text_off(text);
  if ((st = set_text_position(text, x2)) != 0) return st;
  text_on(text);
  return 0;
}

}  // namespace

// The members are taken from the DMSPC slots, which must already hold those of this set. The
// record is required in every mode, though modes 4 and 5 do not read it.
QZ_EXTERN_C QZ_API void C_fkdm1_chgldr(int mode, const ElementPointer* set, double* record, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (set == nullptr || record == nullptr) {
    st = kRefused;
    return;
  }
  const int subtype = C_mgqry_getsgt(set);
  if (subtype == 25 || subtype == 26 || mode < 1 || mode > 5) {
    st = kRefused;
    return;
  }
  switch (mode) {
    case 1: st = make_from_point(set, subtype, record); break;
    case 2: st = put_back(set, subtype, record); break;
    case 3: st = make_from_angles(set, record); break;
    case 4:
      remove_leader(set);
      st = 0;
      break;
    default: st = mirror(set); break;
  }
}
