// The dimension move: the text (and with it the dimension line) goes to a
// new location and the dimension is rebuilt around its unchanged defining
// data; the text is turned, an extension joins a text placed beyond the
// dimension line, straight dimensions recorded as 3020 switch between
// their plain and additional-line forms, and an inclined dimension is
// re-fitted to its inclination.
//
// Workload: one call per move or per rubber-band position of a move; one
// dimension of up to eight members.
#include <array>
#include <cmath>

#include "QZDM/internal/clearance.h"
#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/member_edit.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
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
using Line = std::array<double, 5>;

// Status that error_step passes on without message 99.
constexpr int kFull = 100;
// About 5.7 degrees: the most an inclined dimension line may deviate from the line through its
// defining points.
constexpr double kMostOffParallel = 0.1;  // radians
// About 57 degrees: beyond it the text of subtype 14 goes to the dimension line's start.
constexpr double kMostOffDirection = 1.0;  // radians
// The inclination written before a re-tilt.
constexpr double kNoInclination = 0.0;

bool rubber_band() { return DMDTA.word(dta::kRubberBandWait) != 0; }
bool display() { return screen_output(); }

// Every call needs a matching show_again on each way out, also on failure; C_fkdm2_movdim does
// this directly or through error_step. Both do nothing when there is no screen output.
void take_off(const ElementPointer* set) {
  if (!display()) return;
  C_meers_setutl(set, 7);
  C_disp_shdupelm(0, set, 0);
}
void show_again(const ElementPointer* set) {
  if (display()) C_meers_setutl(set, 6);
}

bool slot_set(std::size_t k) { return slot(k).index != 0; }

// Keeps the dimension line running from the first witness line toward the
// second.
void C_check_wit_flip(int subtype) {
  if (!(subtype <= 4 || subtype >= 28)) return;
  if (!slot_set(kSlotLine) || !slot_set(kSlotWitness1) || !slot_set(kSlotWitness2)) return;
  const ElementPointer line = slot(kSlotLine);
  if (C_mgqry_getgt(&line) != 2) return;
  const Line dl = member_reals(line), w1 = member_reals(slot(kSlotWitness1)), w2 = member_reals(slot(kSlotWitness2));
  Point x2{}, x3{};
  int s2 = 1, s3 = 1, s = 1;
  C_intsc_lnxln(dl.data(), w1.data(), x2.data(), &s2);
  C_intsc_lnxln(dl.data(), w2.data(), x3.data(), &s3);
  if (s2 != 0 || s3 != 0) return;
  Line between{};
  C_geom_ptlpt(x2.data(), x3.data(), between.data(), &s);
  if (s != 0) return;
  // A line record starts with its unit normal (a, b), and the line runs along (b, -a): normal (0,
  // 1) runs along (1, 0). A negative dot product therefore means that the line runs from the
  // second witness line to the first, and it is rebuilt from its swapped ends.
  const double d1[2] = {between[1], -between[0]}, d2[2] = {dl[1], -dl[0]};
  if (C_geom_v2dot(d1, d2) >= 0.0) return;
  const MemberEnds e = member_ends(line);
  Line reversed{};
  C_geom_ptlpt(e.end.data(), e.start.data(), reversed.data(), &s);
  if (s == 0) C_mgrpl_replce(&line, 5, 0, reversed.data());
}

// Outward band test of a new point of a straight dimension: 0 between the
// witness lines (or on or near the dimension line, or for a horizontal
// dimension line), 1 beyond them and outside their crossings' vertical
// range, 2 beyond them within that range.
int C_fkdm2_movdim_movarw(const ElementPointer*, const double* p) {
  const Line dl = member_reals(slot(kSlotLine));
  if (dl[0] == 0.0) return 0;
  if (std::fabs(dl[0] * p[0] + dl[1] * p[1] - dl[2]) < UNITS.real(24)) return 0;
  const Line w1 = member_reals(slot(kSlotWitness1)), w2 = member_reals(slot(kSlotWitness2));
  Point x2{}, x3{};
  int s = 0;
  C_intsc_lnxln(dl.data(), w1.data(), x2.data(), &s);
  if (s != 0) return 0;
  C_intsc_lnxln(dl.data(), w2.data(), x3.data(), &s);
  if (s != 0) return 0;
  const double span = C_geom_v2dist(x2.data(), x3.data());
  const double d2 = std::fabs(w1[0] * p[0] + w1[1] * p[1] - w1[2]);
  const double d3 = std::fabs(w2[0] * p[0] + w2[1] * p[1] - w2[2]);
  // The point is between the witness lines when neither distance exceeds their spacing along the
  // dimension line. With crossings 10 apart, a point 4 past the second has distances 14 and 4 and
  // is beyond; one in the middle has 5 and 5.
  if (span >= d2 && span >= d3) return 0;
  const double lo = std::fmin(x2[1], x3[1]), hi = std::fmax(x2[1], x3[1]);
  return (p[1] >= lo && p[1] <= hi) ? 2 : 1;
}

// Exact inverse of plain_form; the numbers do not run in parallel (1 goes with 30, 2 with 28, 3
// with 29). Other subtypes pass through, so a dimension already in the wanted form is not changed.
int additional_form(int subtype) {
  switch (subtype) {
    case 1: return 30;
    case 2: return 28;
    case 3: return 29;
    default: return subtype;
  }
}
int plain_form(int subtype) {
  switch (subtype) {
    case 30: return 1;
    case 28: return 2;
    case 29: return 3;
    default: return subtype;
  }
}

// Removes the additional line (slot 7) from the set and the model.
void drop_additional(const ElementPointer* set) {
  // Runs before the move takes the dimension off the screen, hence its own pair of take_off and
  // show_again.
  if (slot(kSlotAdditional).index == 0) return;
  take_off(set);
  remove_member(set, kSlotAdditional);
  show_again(set);
}

struct Text {
  ElementPointer element{};
  bool live = false;
};

// Edits the text parameters loaded last, which are shared state: the caller loads those of the
// text first and stores them afterwards, otherwise the change does not reach the text.
void set_angle_and_just(const double* normal, bool with_just) {
  int angle = 0, just = 0;
  C_fkdm2_txtang(normal[0], normal[1], &angle, &just);
  TextParameters p = text_parameters();
  p.ints[0] = angle;
  if (with_just) {
    p.ints[5] = just;
    p.ints[6] = 2;
  }
  set_text_parameters(p);
}

// The status is a reference to the caller's, so a failure in turn_text_and_extend ends the move.
// extension_added tells the final step that the extension slot holds a line made by this move. The
// subtype here can differ from the stored one after a change of form.
struct Move {
  int mode;
  const ElementPointer* set;
  int type = 0, subtype = 0, code = 0;
  int& st;
  bool extension_added = false;
};

// Step 12: text direction and the extension of a straight or angle
// dimension of type 3015. Returns true when the move goes on to its end
// directly (one-witness-line dimensions).
void turn_text_and_extend(Move& m, const Point& p) {
  const ElementPointer text = slot(kSlotText), line = slot(kSlotLine);
  const Line r = member_reals(line);
  double dir[2] = {r[0], r[1]};
  // For these subtypes the record is an arc (centre, radius, start and end angle), so the normal
  // is taken from the centre to the text instead of from the first two reals.
  if (m.subtype == 7 || m.subtype == 8) {
    const double v[2] = {p[0] - r[0], p[1] - r[1]};
    C_geom_v2norm(v, dir, nullptr);
  }
  if (m.subtype == 9 || m.subtype == 10) {
    const ElementPointer w = slot(kSlotWitness1);
    const MemberEnds e = member_ends(w);
    DMSPC.set_real(spc::kScratchPairByte, e.start[0]);
    DMSPC.set_real(spc::kScratchPairByte + 8, e.start[1]);
    DMSPC.set_real(spc::kScratchPointsByte, e.end[0]);
    DMSPC.set_real(spc::kScratchPointsByte + 8, e.end[1]);
    int s = 0;
    // The text goes to the end of the rebuilt witness line, not to the requested point.
    C_cptxt_modtxt(1, &text, nullptr, e.end.data(), nullptr, 0, nullptr, &s);
    if (load_text_parameters(text) == 0) {
      const Line wl = member_reals(w);
      int angle = 0, just = 0;
      C_fkdm2_txtang(wl[0], wl[1], &angle, &just);
      TextParameters tp = text_parameters();
      tp.ints[5] = just;
      tp.ints[6] = 2;
      set_text_parameters(tp);
      m.st = store_text_parameters(text);
    }
    return;
  }
  int angle = 0, just = 0;
  C_fkdm2_txtang(dir[0], dir[1], &angle, &just);
  if (load_text_parameters(text) != 0) return;
  double half = 0.0;
  C_fkdm2_dmtlen(&text, &half);
  TextParameters tp = text_parameters();
  tp.ints[0] = angle;
  set_text_parameters(tp);
  m.st = store_text_parameters(text);
  if (m.st != 0) return;

  if (m.subtype == 7 || m.subtype == 8) {
    // An arc on the dimension line's circle, on the side of the smaller
    // overshoot, reaching half the text width past the text.
    double a = C_func1_atanx(p[1] - r[1], p[0] - r[0]);
    // Brings the text's angle to the start angle or above, so that only an angle past the end is
    // off the arc. For an arc from 0.5 to 1.5 and text at 0.2, a becomes 6.483; over is 4.983 and
    // under 0.3, so the extension joins the arc's start and covers 0.2 - e to 0.5.
    if (a < r[3]) a += kTwoPi;
    if (a > r[4]) {
      const double over = a - r[4], under = r[3] - a + kTwoPi;
      const double e = std::atan(half / r[2]);
      double arc[5] = {r[0], r[1], r[2], 0.0, 0.0};
      if (under < over) {
        arc[3] = a - kTwoPi - e;
        arc[4] = r[3];
      } else {
        arc[3] = r[4];
        arc[4] = a + e;
      }
      C_fkdm1_addwit(m.set, arc, &m.st);
      m.extension_added = m.st == 0;
    }
    return;
  }
  if (m.subtype == 11) return;
  const MemberEnds e = member_ends(line);
  const double da[2] = {e.start[0] - p[0], e.start[1] - p[1]}, db[2] = {e.end[0] - p[0], e.end[1] - p[1]};
  // The vectors from the text to the two ends point the same way when the text lies past an end:
  // on a line from 0 to 10, text at 12 gives (-12)(-2) = 24, text at 4 gives (-4)(6) = -24. Only a
  // positive product needs an extension.
  if (C_geom_v2dot(da, db) > qz::geom::resolution()) {
    double geometry[4] = {0.0, 0.0, p[0], p[1]};
    C_geom_ptnear(e.start.data(), e.end.data(), p.data(), geometry);
    C_fkdm1_addwit(m.set, geometry, &m.st);
    m.extension_added = m.st == 0;
  }
}

}  // namespace

// The set is split into its definition d, the location in d[0] and d[1] is replaced, and the
// builder remakes the members from d. The text is placed and turned only afterwards, because that
// reads the rebuilt dimension and witness lines. The slots are already read by C_check_wit_flip,
// before C_fkdm1_brkdim is called.
QZ_EXTERN_C QZ_API void C_fkdm2_movdim(int mode, const ElementPointer* set, double* point, double* previous,
                                       int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (set == nullptr || point == nullptr || !live(*set)) {
    st = 1;
    return;
  }
  Move m{mode, set, 0, 0, 0, st};
  int shown = 0, n = 0;
  C_mgqry_gethdr(set, &m.type, &m.subtype, &shown, &n);
  m.code = C_utdim_gt5dimgt(set);
  C_check_wit_flip(m.subtype);
  // Zero means no inclination and switches off both the parallel check and the re-fit at the end.
  double inclination = 0.0;
  C_meqry_getsdt(set, 1, 1, &inclination);
  DimensionDefinition d{};
  int type = 0, subtype = 0;
  C_fkdm1_brkdim(set, &type, &subtype, d.data());

  // Common exit for failures: message 99 is held back for kFull and during a rubber band, where
  // each position would repeat it, but the dimension is shown again in every case.
  const auto error_step = [&] {
    if (st != 0 && st != kFull && !rubber_band()) DLM_msg_pcmsg(99);
    show_again(set);
  };

  // Location adjustment by subtype.
  Point p{point[0], point[1]};
  if (m.subtype == 23 || m.subtype == 24) {
    st = 1;
    error_step();
    return;
  }
  if (m.subtype == 4) {
    const Line r = member_reals(slot(kSlotLine));
    C_intsc_ptxln(point, r.data(), p.data());
  } else if (m.type == 3015 && (m.subtype == 9 || m.subtype == 10 || m.subtype == 17 || m.subtype == 18)) {
    // The witness line starts at d[5], d[6] and runs along d[7], d[8], as the single-witness
    // builder reads them; the requested point is dropped onto that line.
    const double far[2] = {d[5] + d[7], d[6] + d[8]};
    Line along{};
    int s = 0;
    C_geom_ptlpt(&d[5], far, along.data(), &s);
    if (s != 0) {
      st = s;
      return;
    }
    C_intsc_ptxln(point, along.data(), p.data());
  }

  // -1 means that the band test was not run; the final step writes the subtype to the set only for
  // 0 or more.
  int band = -1;
  const bool straight = m.subtype <= 3 || (m.subtype >= 28 && m.subtype <= 30);
  if (m.code == 3020 && straight) {
    band = C_fkdm2_movdim_movarw(set, p.data());
    if (band == 1) {
      if (m.subtype <= 3) {
        // The old location has to be saved here, before d[0] and d[1] take the new one. A
        // dimension already in the additional form keeps the point it has.
        d[9] = d[0];
        d[10] = d[1];
        m.subtype = additional_form(m.subtype);
      }
    } else {
      if (m.subtype >= 28) drop_additional(set);
      if (band == 2) {
        const Line r = member_reals(slot(kSlotLine));
        // The point moves level onto the dimension line. With crossings at (0, 0) and (8, 6) and
        // witness lines square to the line, a request at (20, 3) is beyond the band but within the
        // heights 0 to 6, and becomes (4, 3).
        const double level[5] = {0.0, 1.0, p[1], 0.0, 0.0};
        int s = 0;
        Point x{};
        C_intsc_lnxln(r.data(), level, x.data(), &s);
        if (s == 0) p = x;
      }
      m.subtype = plain_form(m.subtype);
    }
  } else if (previous != nullptr) {
    previous[0] = d[0];
    previous[1] = d[1];
  }
  d[0] = p[0];
  d[1] = p[1];

  if (save_on_flag != 0) {
    const MemberEnds e = member_ends(slot(kSlotLine));
    const double* first = m.subtype == 13 ? &d[5] : &d[3];
    // Keeps the end of the dimension line farther from the defining point (the centre for subtype
    // 13); on a tie, the start. It must be read before the rebuild rewrites the line.
    save_xyold = C_geom_v2dist(e.start.data(), first) >= C_geom_v2dist(e.end.data(), first) ? e.start : e.end;
  }

  take_off(set);
  if (m.subtype == 12) {
    ElementPointer s = *set;
    // The curve maker places the text, clears around the dimension and reports its own failures,
    // so none of the steps below apply.
    C_fkdm2_makdms(2, d.data(), &s, &st);
    show_again(set);
    return;
  }

  // Tested before the rebuild, so that a refusal leaves the dimension line and witness lines as
  // they are. Defining points that give no line are refused as well.
  if (inclination != 0.0 && m.subtype >= 1 && m.subtype <= 3) {
    const Point a = member_ends(slot(kSlotWitness1)).start, b = member_ends(slot(kSlotWitness2)).start;
    Line feet{};
    int s = 0;
    C_geom_ptlpt(a.data(), b.data(), feet.data(), &s);
    double angle = 0.0;
    if (s == 0) {
      const Line r = member_reals(slot(kSlotLine));
      C_intsc_lnsang(r.data(), feet.data(), &angle);
    }
    if (s != 0 || std::fabs(angle) > kMostOffParallel) {
      st = 1;
      error_step();
      return;
    }
  }

  // Rebuild around the defining data.
  const bool keep_range = m.subtype <= 4 || (m.subtype >= 28 && m.subtype <= 30);
  // The range along the dimension line is put back after the rebuild, so the line keeps its extent
  // whatever range the builder stores.
  double kept[2] = {0.0, 0.0};
  const ElementPointer line = slot(kSlotLine);
  if (keep_range) C_mgqry_retrve(&line, 2, 3, kept);
  st = 0;
  // With the location on this defining point the builder is not called; the members stay and only
  // the text steps follow.
  const bool on_second_point = m.subtype == 6 && qz::geom::same_length(p[0], d[5]) &&
                               qz::geom::same_length(p[1], d[6]);
  if (!on_second_point) {
    ElementPointer s = *set;
    // Move mode 1 becomes builder mode 2, a rebuild in place; builder mode 1 would create new
    // members.
    C_fkdm2_makdim(mode + 1, m.type, m.subtype, d.data(), &s, &st);
    if (st == 0 && keep_range) C_mgrpl_replce(&line, 2, 3, kept);
  }
  if (st > 0) {
    show_again(set);
    return;
  }

  if (m.type == 3015 && m.subtype == 14) {
    const Line r = member_reals(line);
    const MemberEnds e = member_ends(line);
    const double own = C_func1_atanx(-r[0], r[1]);
    const double to = C_func1_atanx(p[1] - e.start[1], p[0] - e.start[0]);
    double diff = std::fabs(to - own);
    // Takes the shorter way round: directions 6.0 and 0.2 differ by 5.8, which becomes 0.483 and
    // is within the limit.
    if (diff > kPi) diff = kTwoPi - diff;
    if (diff > kMostOffDirection) p = e.start;
  }

  // The text.
  const ElementPointer text = slot(kSlotText);
  const bool text_live = live(text);
  bool final_step = false;
  if (text_live) {
    double at[6] = {};
    int kind[2] = {0, 0};
    int s = 0;
    C_cptxt_brktxt(1, &text, kind, at, nullptr, nullptr, nullptr, &s);
    load_text_parameters(text);
    if (m.subtype >= 23 && m.subtype <= 26) {
      const double up[2] = {0.0, 1.0};
      set_angle_and_just(up, false);
      st = store_text_parameters(text);
      if (m.subtype >= 25) p = {d[0], d[1]};
    }
    if (st == 0) C_cptxt_modtxt(1, &text, nullptr, p.data(), nullptr, 0, nullptr, &st);
    if (m.subtype == 25 || m.subtype == 26) {
      final_step = true;
    } else if (st == 0 && m.type == 3015) {
      if (m.subtype == 9 || m.subtype == 10) {
        const Line w = member_reals(slot(kSlotWitness1));
        set_angle_and_just(w.data(), true);
        st = store_text_parameters(text);
      } else if (m.subtype == 17 || m.subtype == 18) {
        C_fkdm2_dt2pos(m.code != 0 ? m.code : m.type, &line, &text);
      } else if (m.subtype == 13) {
        const Line r = member_reals(line);
        // The line's running direction is passed where the other cases pass a normal, which turns
        // the text a quarter turn against them.
        const double dir[2] = {r[1], -r[0]};
        set_angle_and_just(dir, false);
        st = store_text_parameters(text);
        const ElementPointer w = slot(kSlotWitness1);
        C_fkdm2_rddpos(mode, &line, &w, &text);
        final_step = true;
      }
    }
  }
  if (st > 0) {
    error_step();
    return;
  }
  if (!final_step && m.type != 3016 && text_live) turn_text_and_extend(m, p);
  if (st > 0) {
    error_step();
    return;
  }

  // Final step.
  const bool cleared_kind =
      m.type == 3016 || (m.code == 3021 && (m.subtype == 25 || m.subtype == 26 || m.subtype == 7 || m.subtype == 8));
  if (cleared_kind) {
    if (band >= 0) C_mgrpl_chgsgt(set, m.subtype);
    // The clearance reports a dead text or dimension line in the move's own
    // status: the move then failed (message 99).
    C_fkdm2_isoans(set, &st);
    if (st != 0) {
      error_step();
      return;
    }
    show_again(set);
    return;
  }
  // Leader and extension belong to the old text position. An extension added by this move is in
  // the same slot and must survive.
  remove_member(set, kSlotLeader1);
  remove_member(set, kSlotLeader2);
  if (!m.extension_added) remove_member(set, kSlotExtension);
  if (inclination != 0.0) {
    // The rebuilt dimension is recorded as not inclined first, then C_fkdm2_dmtilt gets the old
    // inclination to fit it to; if the zero cannot be written, the tilt is skipped and the move
    // fails.
    const double z[1] = {kNoInclination};
    st = replace_special(*set, 1, z);
    double was = 0.0;
    if (st == 0) C_fkdm2_dmtilt(set, &inclination, &was, &st);
  }
  if (st != 0) {
    error_step();
    return;
  }
  show_again(set);
}
