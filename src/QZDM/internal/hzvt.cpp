// The shared steps of the horizontal and vertical command (see hzvt.h).
#include "QZDM/internal/hzvt.h"

#include <cmath>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/pick.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"

namespace qz::dm::hzvt {

// Turns two picks into the defining points, the unit normal w and the measured value of a linear
// dimension, all held in the record global_u1_y. geometry() takes the picks from the one static
// State, may classify the direction into global_ioptrb, moves the points onto picked lines and
// then measures; choose_subtype() turns the same global_ioptrb into a subtype. The small functions
// around them read the keyed spacing, prompt, wait and switch highlights. The picks, igoto, axis
// and scale must be in the State before geometry() runs.
State& state() {
  static State s;
  return s;
}

int& w0() { return DMQCK.word(qck::kSequenceMode); }
int& w1() { return DMQCK.word(qck::kSequenceCount); }

int submenu() {
  const int item = DMDTA.word(dta::kMenuItem);
  return item == 1 ? 2 : item == 2 ? 7 : 12;
}

// w is the normal to the measured distance, not its direction: with the axis (1, 0), mode 2 gives
// w = (1, 0) and any other mode gives (0, -1).
void set_direction(int mode) {
  State& s = state();
  const double c = s.axis[2], sn = s.axis[3];
  if (mode == 2) {
    global_u1_y[7] = c;
    global_u1_y[8] = sn;
  } else {
    global_u1_y[7] = sn;
    global_u1_y[8] = -c;
  }
}

double dist(double ax, double ay, double bx, double by) {
  return std::sqrt(npow(ax - bx, 2) + npow(ay - by, 2));
}

void key_spacing() {
  int count = 0;
  double keyed[2] = {0.0, 0.0};
  DLM_attn_keydbl(2, &count, keyed);
  // Both scratch values are overwritten even when nothing was keyed (then with zeros); only the
  // spacing itself depends on the count.
  DMSPC.set_real(spc::kScratchPairByte, keyed[0]);
  DMSPC.set_real(spc::kScratchPairByte + 8, keyed[1]);
  if (count == 1) DMQCK.set_real(qck::kSpacingByte, std::fabs(keyed[0]));
  if (count >= 2) DMQCK.set_real(qck::kSpacingByte, keyed[0]);
}

Point line_normal(const ElementPointer& line) {
  double n[2] = {0.0, 0.0};
  C_mgqry_retrve(&line, 2, 0, n);
  return {n[0], n[1]};
}

Point start_point(const ElementPointer& line) {
  double p[2] = {0.0, 0.0}, q[2] = {0.0, 0.0};
  C_fkdm1_dmendp(&line, p, q);
  return {p[0], p[1]};
}

void point_on_line(const ElementPointer& line, double* p) {
  double rec[5] = {};
  if (C_mgqry_retrve(&line, 5, 0, rec) != 0) return;
  C_geom_ptmln(global_u1_y.data(), rec, p);
}

double* position() { return global_u1_y.data(); }
double* p1() { return global_u1_y.data() + 3; }
double* p2() { return global_u1_y.data() + 5; }
double* w() { return global_u1_y.data() + 7; }

void bright(const ElementPointer& e) { C_fkdm1_dmelmbrt(1, &e); }
void normal(const ElementPointer& e) { C_fkdm1_dmelmbrt(2, &e); }
void unbright_both() {
  normal(state().brt_elm_ptr1);
  normal(state().brt_elm_ptr2);
}

int wait(int mask) {
  int event = 0;
  C_fkdm1_dmatn(static_cast<short>(mask), &event);
  return event;
}

void toggle_datum_line() {
  DMDTA.word(dta::kDatumSwitch) = DMDTA.word(dta::kDatumSwitch) == 0 ? 1 : 0;
}

void datum_line_message(int type) {
  if (type >= 2 && type <= 5) DLM_msg_pcmsg(DMDTA.word(dta::kDatumSwitch) != 0 ? 253 : 255);
}

void datum_prompt(int n, int type) {
  DLM_msg_pcmsg(n);
  DLM_msg_pcmsg(31);
  datum_line_message(type);
}

int datum_base_prompt(int menu, int type) {
  DLM_menu_enabled(0, menu, 1, 2);
  if (type == 1 || type == 6) DLM_menu_enabled(0, menu, 1, 3);
  datum_prompt(27, type);
  pick_classes(1, 2);
  return wait(9);
}

void show_kept() { show_work_list(ElementPointer{}); }

void geometry(bool classify) {
  State& s = state();
  double* def = global_u1_y.data();
  double* p1 = def + 3;
  double* p2 = def + 5;
  double* w = def + 7;
  if (classify && s.auto_mode != 0 && s.lock == 0) {
    double dir[2] = {s.first_normal[0], s.first_normal[1]};
    // Unless the first pick was a line, whose normal is already known, the direction tested is the
    // normal of the line through P1 and P2.
    if (s.first_class != 2) {
      double rec[5] = {};
      int st = 0;
      C_geom_ptlpt(p1, p2, rec, &st);
      dir[0] = rec[0];
      dir[1] = rec[1];
    }
    C_fkdm1_cklocate(def, dir, p1, &global_ioptrb);
    // Result 3 keeps the slanted normal just tested; the others take w from the view axis.
    if (global_ioptrb == 3) {
      w[0] = dir[0];
      w[1] = dir[1];
    } else {
      set_direction(global_ioptrb);
    }
  }
  // This must come before the measurement, which reads the completed points: igoto 2 completes
  // both, 5 only P1, 4 and 6 only P2.
  if (s.igoto == 2 || s.igoto == 5) point_on_line(s.elptr1, p1);
  if (s.igoto == 2 || s.igoto == 4 || s.igoto == 6) point_on_line(s.elptr2, p2);
  const double d = C_geom_v2dot(w, p1);
  const double delta = C_geom_v2dot(w, p2) - d;
  // f is P2 moved along w onto the line through P1. With w = (0, -1), P1 = (0, 0) and P2 = (30,
  // 40), delta is -40, f is (30, 0) and the value is 30 / scale.
  const double f[2] = {p2[0] - delta * w[0], p2[1] - delta * w[1]};
  if ((s.cmpgt[0] == 3015 || s.cmpgt[0] == 3019) && (s.cmpgt[1] < 4 || s.cmpgt[1] == 7) && s.datum == 0 &&
      global_ioptrb < 4) {
    s.noshow = C_fkdm2_jstang(global_ioptrb, &s.cmpptr, p1, p2, w, w, def);
  }
  def[2] = dist(f[0], f[1], p1[0], p1[1]) / s.scale;
  // In datum mode, the same element picked twice measures exactly zero.
  if (s.datum != 0 && s.elptr2.model == s.elptr1.model && s.elptr2.index == s.elptr1.index) def[2] = 0.0;
}

// Directions 1 and 2 read the datum flags, datum2 winning over datum, so direction 2 with only
// datum set gives 10. Directions 3 to 5 overwrite the flags, which a later call then sees; any
// other value leaves itype as it was.
void choose_subtype() {
  State& s = state();
  switch (global_ioptrb) {
    case 1:
      s.itype = s.datum2 != 0 ? 17 : s.datum != 0 ? 9 : 1;
      break;
    case 2:
      s.itype = s.datum2 != 0 ? 18 : s.datum != 0 ? 10 : 2;
      break;
    case 3:
      s.itype = 3;
      s.datum = s.datum2 = 0;
      break;
    case 4:
      s.itype = 9;
      s.datum = 1;
      s.datum2 = 0;
      break;
    case 5:
      s.itype = 17;
      s.datum = s.datum2 = 1;
      break;
    default:
      break;
  }
}

}  // namespace qz::dm::hzvt
