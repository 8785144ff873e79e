// The radius and diameter command (items 5 and 6 of the dimension menu, and
// the automatic command's picked arc): a picked arc or circle dimensioned in
// the plain form, with an extension line from the arc's end, with a leader
// at an angle, with a bent leader (radius only) or as a datum series of
// concentric radii, with the rubber-band preview at the position prompt,
// the edit menu after each dimension and take back. A plain radius or
// diameter whose text does not fit becomes a leader dimension at once.
//
// The command and its preview callback share the state below; it lives from
// one use of the command to the next.
//
// Workload: one build per final dimension and per preview event; each reads
// the picked arc and a few members.
#include <array>
#include <cmath>

#include "QZDM/internal/builders.h"
#include "QZDM/internal/command_steps.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/leader_form.h"
#include "QZDM/internal/pick.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut2.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

constexpr double kFullTurn = 6.283185307179586;
constexpr double kDegree = 0.0174532925199433;
constexpr double kRadian = 57.29577951308232;

constexpr int kRadius = 1, kDiameter = 2;
constexpr int kModelFull = 100;
constexpr int kTextTooWide = 10;

// The command state shared with the callback.
struct RadiusState {
  DimensionDefinition u1{};       // position, value, arc-side point, centre (or leader direction), radius, ...
  std::array<double, 5> cirdata{};  // the picked arc: centre, radius, start and end angle
  std::array<double, 2> end1{}, end2{};  // the arc's end points (extension line, datum series)
  ElementPointer arc{};            // the picked arc (highlighted)
  bool datum = false, bend = false, extln = false, arrow = false;  // the chosen form
  int start = 1;                   // number of the next dimension of a datum series
  ElementPointer savptr{};         // the previous dimension of a datum series
  ElementPointer iptrdm{};         // the dimension set made last
  ElementPointer preview{};        // the set the preview built last
  int ioptrb = kRadius;            // radius or diameter, for the callback
  bool automatic = false;          // run by the automatic command
  double leader_degrees = 45.0;    // the leader angle offered at the leader prompt
  int subtype = 5;                 // the subtype built last
  double scale = 1.0;              // scale of the current view
};

RadiusState rdia;

double* rdia_position() { return rdia.u1.data(); }
double* arc_centre() { return rdia.u1.data() + 5; }

// The range check and the leader fallback apply to dimension type 3 only.
bool fits_checked() { return DMDTA.word(dta::kTypeStyle) == 0 && DMCM2.word(cm2::kType3Flag) != 0; }

int subtype_for(int mode) {
  if (mode == kDiameter) return rdia.extln ? 16 : rdia.arrow ? 26 : 6;
  return rdia.extln ? 15 : rdia.bend ? 14 : rdia.datum ? 13 : rdia.arrow ? 25 : 5;
}

int datum_confirm_message() { return DMDTA.word(dta::kDatumSwitch) != 0 ? 253 : 255; }
void datum_messages() {
  DLM_msg_pcmsg(31);
  DLM_msg_pcmsg(datum_confirm_message());
}

// centre + (ny, -nx) from the normal of the loaded dimension line: a point
// along that line from the centre. False when the line cannot be read.
bool along_loaded_line(double* out) {
  double rec[5] = {};
  if (!read_slot(kSlotLine, rec)) return false;
  out[0] = rdia.cirdata[0] + rec[1];
  out[1] = rdia.cirdata[1] - rec[0];
  return true;
}

// A position outside the arc's span moves to the arc's middle.
void range_check() {
  if (!fits_checked() || rdia.arrow || rdia.extln) return;
  double theta = 0.0;
  C_func1_guatan(rdia_position(), rdia.cirdata.data(), &theta);
  double& s = rdia.cirdata[3];
  double& e = rdia.cirdata[4];
  if (s < theta && theta < e) return;
  if (theta > 0.0) {
    theta -= kFullTurn;
    if (s < theta && theta < e) return;
  }
  if (theta < 0.0) {
    theta += kFullTurn;
    if (s < theta && theta < e) return;
  }
  bool stays = false;
  if (s < 0.0 && e < 0.0) {
    s += kFullTurn;
    e += kFullTurn;
    stays = s < theta && theta < e;
  } else if (s > 0.0 && e > 0.0 && e > kFullTurn) {
    stays = theta > s || theta < e - kFullTurn;
  } else {
    stays = s <= theta && theta <= e && (theta == 0.0 || theta == kFullTurn);
  }
  if (!stays) C_geom_ggarcxy2(rdia.cirdata.data(), (s + e) / 2.0, rdia_position());
}

// Value, subtype and, for the extension line and the datum series, the arc
// ends of the definition.
void prepare(int mode) {
  rdia.u1[2] = rdia.u1[7] / rdia.scale;
  if (mode == kDiameter) rdia.u1[2] *= 2.0;
  rdia.subtype = subtype_for(mode);
  if (!rdia.extln && !rdia.datum) return;
  const double a = C_func1_atanx(rdia_position()[1] - arc_centre()[1], rdia_position()[0] - arc_centre()[0]);
  const double www[2] = {arc_centre()[0] + rdia.u1[7] * std::cos(a), arc_centre()[1] + rdia.u1[7] * std::sin(a)};
  const bool first_nearer = C_geom_nearpt(rdia.end1.data(), rdia.end2.data(), www, nullptr) == 1;
  const double* nearer = first_nearer ? rdia.end1.data() : rdia.end2.data();
  const double* other = first_nearer ? rdia.end2.data() : rdia.end1.data();
  rdia.u1[3] = nearer[0];
  rdia.u1[4] = nearer[1];
  if (rdia.extln) {
    rdia.u1[8] = other[0];
    rdia.u1[9] = other[1];
  }
}

int build_mode() { return rdia.datum && DMDTA.word(dta::kDatumSwitch) == 0 ? 11 : 1; }

// A plain radius or diameter refused as too wide may become a leader.
bool leader_fallback(int status) {
  return status == kTextTooWide && (rdia.subtype == 5 || rdia.subtype == 6) && fits_checked();
}

// The leader form of the definition into `def` and its subtype.
int leader_definition(double* def) {
  double out[8];
  C_fksy2_arwgen(rdia.u1.data(), rdia.cirdata.data(), out);
  C_tool1_dpsto(out, def, 8);
  return rdia.subtype == 5 ? 25 : 26;
}

// The arc of the pick into the state: its ends (for the forms that need
// them), its highlight, centre, radius and record.
void take_arc(const ElementPointer& arc) {
  if (rdia.extln || rdia.datum) C_fkdm1_dmendp(&arc, rdia.end1.data(), rdia.end2.data());
  rdia.arc = arc;
  C_fkdm1_dmelmbrt(1, &rdia.arc);
  C_mgqry_retrve(&rdia.arc, 5, 0, rdia.cirdata.data());
  arc_centre()[0] = rdia.cirdata[0];
  arc_centre()[1] = rdia.cirdata[1];
  rdia.u1[7] = rdia.cirdata[2];
}

bool is_radius_dimension(const Pick& p) { return p.type[0] == 3015 || p.type[0] == 3019; }
bool is_arc(const Pick& p) { return p.under_type() == 3; }
bool same_centre(const ElementPointer& arc) {
  double c[2] = {};
  C_mgqry_retrve(&arc, 2, 0, c);
  return C_fkdm1_dmclsp(c, arc_centre()) == 0;
}

void set_up_submenu(int menu, int mode) {
  const int t = C_utdim_gtdimtyp();
  const int items = mode == kRadius ? 4 : 3;
  // The sub-menu is made current first: its own selection is the one read
  // (entered from the dimension menu, that menu's item would be read).
  DLM_menu_setid(menu);
  std::array<int, 4> enabled{1, 0, 0, 0};
  int chosen = 1;
  if (t == 3) {
    enabled = {1, 1, 1, 1};
    chosen = DLM_menu_query(1);
  } else if (t == 5 || t == 6) {
    enabled = {0, 0, 1, 0};
    chosen = 3;
  }
  for (int i = 1; i <= items; ++i) DLM_menu_enabled(enabled[static_cast<std::size_t>(i - 1)], menu, 1, i);
  if (DLM_menu_query(1) != chosen) DLM_menu_change(menu, 1, chosen);
}

// A column-1 selection of the sub-menu changes the form, as far as the
// dimension type admits the form.
void choose_form(int item) {
  const int t = C_utdim_gtdimtyp();
  const auto alone = [](bool& flag) {
    rdia.datum = rdia.bend = rdia.extln = rdia.arrow = false;
    flag = true;
  };
  if (item == 1 && t >= 1 && t <= 4) {
    rdia.datum = rdia.bend = rdia.extln = rdia.arrow = false;
  } else if (item == 2 && t == 3) {
    alone(rdia.extln);
  } else if (item == 3 && (t == 3 || t == 5 || t == 6)) {
    alone(rdia.arrow);
  } else if (item == 4 && t == 3) {
    alone(rdia.bend);
  }
}

enum class Prompt { arc, arc_pick, form, bend, leader, position, build, edit, take_back, leave };

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm2_dmrdia_rb(int event, void* /*data*/, ElementPointer* out) {
  if (!preview_position(event, rdia_position())) return 0;
  range_check();
  prepare(rdia.ioptrb);
  int st = 1;
  C_fkdm2_makdim(build_mode(), 3015, rdia.subtype, rdia.u1.data(), &rdia.preview, &st);
  if (out != nullptr) *out = rdia.preview;
  if (st == 1 && rdia.datum) {
    rdia.start = 1;
    return 1;
  }
  if (st == 0) return 1;
  if (st == kModelFull) return 10000;
  if (leader_fallback(st)) {
    DimensionDefinition leader = rdia.u1;
    const int sub = leader_definition(leader.data());
    st = 1;
    C_fkdm2_makdim(1, 3015, sub, leader.data(), &rdia.preview, &st);
    if (st == kModelFull) return 10000;
    if (out != nullptr) *out = rdia.preview;
    return st == 0 ? 1 : 0;
  }
  return 0;
}

QZ_EXTERN_C QZ_API void C_fkdm2_dmrdia(int mode, int* out) {
  rdia.leader_degrees = 45.0;
  rdia.datum = rdia.bend = rdia.extln = false;
  rdia.start = 1;
  const int t = C_utdim_gtdimtyp();
  rdia.arrow = t == 5 || t == 6;
  C_fkdm2_dmscle(&rdia.scale);
  rdia.automatic = mode == 0;
  rdia.iptrdm = rdia.savptr = rdia.arc = {};
  int kind = rdia.automatic ? kRadius : mode;
  const int submenu = kind == kDiameter ? 26 : 21;
  if (!rdia.automatic) set_up_submenu(submenu, kind);

  int event = 0;
  Pick pending{};
  Prompt at = rdia.automatic ? Prompt::arc_pick : Prompt::arc;
  if (rdia.automatic) pending = read_pick();
  while (at != Prompt::leave) {
    switch (at) {
      case Prompt::arc: {
        if (!rdia.automatic) DLM_menu_setid(submenu);
        pick_classes(3);
        const bool any_form = rdia.datum || rdia.bend || rdia.extln || rdia.arrow;
        if (!rdia.automatic && kind == kRadius && fits_checked() && !any_form) {
          DLM_msg_pcmsg(214);
          C_fkdm1_dmatn(9, &event);
        } else {
          DLM_msg_pcmsg(1);
          if (rdia.datum) datum_messages();
          C_fkdm1_dmatn(1, &event);
        }
        if (event == kConfirm) {
          rdia.datum = true;
          DLM_msg_pcmsg(1);
          datum_messages();
          C_fkdm1_dmatn(1, &event);
        }
        if (event == kPick) {
          pending = read_pick();
          at = Prompt::arc_pick;
        } else {
          at = Prompt::leave;
        }
        break;
      }
      case Prompt::arc_pick:
        if (!is_arc(pending)) {
          at = Prompt::arc;
          break;
        }
        take_arc(pending.under);
        if (rdia.automatic) kind = rdia.cirdata[4] - rdia.cirdata[3] == kFullTurn ? kDiameter : kRadius;
        at = Prompt::form;
        if (rdia.datum) {
          if (rdia.start <= 1) {
            rdia.u1[8] = arc_centre()[0];
            rdia.u1[9] = arc_centre()[1];
          } else {
            // The next radius of the series runs along the previous one.
            double rec[5] = {}, a[2] = {}, b[2] = {};
            const ElementPointer line = slot(kSlotLine);
            read_slot(kSlotLine, rec);
            C_fkdm1_dmendp(&line, a, b);
            rdia.u1[8] = b[0];
            rdia.u1[9] = b[1];
            rdia_position()[0] = arc_centre()[0] + rec[1];
            rdia_position()[1] = arc_centre()[1] - rec[0];
            at = Prompt::build;
          }
        }
        break;
      case Prompt::form:
        if (rdia.extln) {
          at = Prompt::position;
        } else if (rdia.bend && kind == kRadius) {
          at = Prompt::bend;
        } else if (rdia.datum) {
          at = Prompt::position;
        } else if (rdia.arrow) {
          at = Prompt::leader;
        } else {
          at = Prompt::position;
        }
        break;
      case Prompt::bend:
        pick_classes(1);
        DLM_msg_pcmsg(215);
        C_fkdm1_dmatn(3, &event);
        if (event == kPick) {
          const Pick p = read_pick();
          rdia.u1[3] = p.pos[0];
          rdia.u1[4] = p.pos[1];
          at = Prompt::position;
        } else if (event == kIndicate) {
          DLM_attn_ind(&rdia.u1[3]);
          at = Prompt::position;
        } else {
          at = Prompt::leave;
        }
        break;
      case Prompt::leader: {
        pick_classes(1, 2, 3, 5);
        DLM_msg_pcmsgd(216, 1, &rdia.leader_degrees);
        C_fkdm1_dmatn(15, &event);
        double aim[2] = {};
        double angle = 0.0;
        bool fixed = false;
        if (event == kPick) {
          const Pick p = read_pick();
          if (!is_radius_dimension(p) && p.under_type() != 1) break;
          aim[0] = p.pos[0];
          aim[1] = p.pos[1];
          if (is_radius_dimension(p) && !is_arc_dimension(p.type)) {
            C_fkdm2_dmprim(&p.item);
            along_loaded_line(aim);
          }
        } else if (event == kIndicate) {
          DLM_attn_ind(aim);
        } else if (event == kKeyIn) {
          double degrees = 0.0;
          std::int32_t dms[3] = {};
          DLM_attn_keyang(&angle, &degrees, dms);
          fixed = true;
        } else if (event == kConfirm) {
          angle = rdia.leader_degrees * kDegree;
          fixed = true;
        } else {
          at = Prompt::leave;
          break;
        }
        // The centre is kept in the arc's record: doubles 5-6 become the
        // leader's direction.
        if (!fixed) angle = C_func1_atanx(aim[1] - rdia.cirdata[1], aim[0] - rdia.cirdata[0]);
        rdia.u1[5] = std::cos(angle);
        rdia.u1[6] = std::sin(angle);
        rdia.u1[3] = rdia.cirdata[0] + rdia.cirdata[2] * rdia.u1[5];
        rdia.u1[4] = rdia.cirdata[1] + rdia.cirdata[2] * rdia.u1[6];
        rdia.leader_degrees = angle * kRadian;
        at = Prompt::position;
        break;
      }
      case Prompt::position: {
        if (!rdia.datum) {
          DLM_msg_pcmsg(rdia.automatic ? (kind == kDiameter ? 267 : 268) : 2);
        } else {
          DLM_msg_pcmsg(31);
          const bool shown_line = DMDTA.word(dta::kDatumSwitch) != 0;
          DLM_msg_pcmsg(shown_line ? 252 : 254);
          DLM_msg_pcmsg(shown_line ? 253 : 255);
        }
        prompt_with_word(3, dta::kLengthDecimals);
        pick_classes(1, 2, 5, 7);
        rdia.ioptrb = kind;
        C_fkdm1_dmatn_rb(3, &C_fkdm2_dmrdia_rb, 0, rdia.automatic || rdia.datum ? 15 : 7, &event);
        if (rdia.datum) datum_messages();
        const bool leader_form = subtype_for(kind) == 25 || subtype_for(kind) == 26;
        if (event == kPick) {
          const Pick p = read_pick();
          if (!is_radius_dimension(p) && p.under_type() != 1) break;
          rdia_position()[0] = p.pos[0];
          rdia_position()[1] = p.pos[1];
          if (!leader_form) {
            if (is_radius_dimension(p) && !is_arc_dimension(p.type)) {
              C_fkdm2_dmprim(&p.item);
              along_loaded_line(rdia_position());
            }
            range_check();
          }
          at = Prompt::build;
        } else if (event == kIndicate) {
          DLM_attn_ind(rdia_position());
          range_check();
          at = Prompt::build;
        } else if (event == kKeyIn) {
          C_fkdm1_dmkey1();
        } else if (event == kConfirm) {
          if (rdia.automatic) {
            kind = kind == kRadius ? kDiameter : kRadius;
          } else {
            DMDTA.word(dta::kDatumSwitch) = DMDTA.word(dta::kDatumSwitch) != 0 ? 0 : 1;
          }
        } else {
          at = Prompt::leave;
        }
        break;
      }
      case Prompt::build: {
        C_fkdm1_dmelmbrt(2, &rdia.arc);
        prepare(kind);
        C_mgqry_update(1);
        if (rdia.datum && rdia.start >= 1) rdia.savptr = rdia.iptrdm;
        int st = 1;
        C_fkdm2_makdim(build_mode(), 3015, rdia.subtype, rdia.u1.data(), &rdia.iptrdm, &st);
        if (leader_fallback(st)) {
          rdia.subtype = leader_definition(rdia.u1.data());
          st = 1;
          C_fkdm2_makdim(1, 3015, rdia.subtype, rdia.u1.data(), &rdia.iptrdm, &st);
        }
        if (st == kModelFull) {
          if (rdia.automatic) {
            event = kModelFull;
            at = Prompt::leave;
          } else {
            at = Prompt::arc;
          }
        } else if (st == 1 && rdia.datum) {
          rdia.start = 1;
          at = Prompt::arc;
        } else if (st == 0) {
          if (rdia.datum) ++rdia.start;
          at = Prompt::edit;
        } else {
          // Another build failure: the builder's message stands; the form
          // is offered again for the same arc.
          C_fkdm1_dmelmbrt(1, &rdia.arc);
          at = Prompt::form;
        }
        break;
      }
      case Prompt::edit: {
        if (rdia.automatic) {
          DLM_msg_pcmsg(25);
        } else if (!rdia.datum) {
          DLM_msg_pcmsg(4);
        } else {
          datum_messages();
          if (rdia.start <= 1) {
            DLM_msg_pcmsg(4);
          } else {
            DLM_msg_pcmsg(datum_confirm_message());
            DLM_msg_pcmsg(210);
          }
        }
        pick_classes(1, 3, 2, 5);
        if (rdia.automatic) {
          DMDTA.word(dta::kMenuItem) = kind == kDiameter ? 6 : 5;
          C_fkdm1_dmedit(11, &rdia.iptrdm, &event);
          DMDTA.word(dta::kMenuItem) = 15;
          reselect_menu_item(15);
          if (event == kMenuPending) {
            at = Prompt::leave;
            break;
          }
        } else {
          C_fkdm1_dmedit(1, &rdia.iptrdm, &event);
          DLM_menu_setid(submenu);
        }
        if (event == 0) break;
        if (event == kPick) {
          pending = read_pick();
          if (is_radius_dimension(pending)) {
            int type = 0, last = 0, shown = 0, n = 0;
            C_mgqry_gethdr(&rdia.iptrdm, &type, &last, &shown, &n);
            if (last == 23 || last == 25 || is_arc_dimension(pending.type)) break;
            // The last dimension is re-placed along the picked one.
            C_fkdm2_dmprim(&pending.item);
            along_loaded_line(rdia_position());
            if (pending.type[1] == 13) {
              double a[2] = {}, b[2] = {};
              const ElementPointer line = slot(kSlotLine);
              C_fkdm1_dmendp(&line, a, b);
              rdia.u1[8] = b[0];
              rdia.u1[9] = b[1];
            }
            C_meers_setutl(&rdia.iptrdm, 7);
            C_fkdm2_dmprim(&rdia.iptrdm);
            int st = 1;
            C_fkdm2_makdim(9, 3015, rdia.subtype, rdia.u1.data(), &rdia.iptrdm, &st);
            break;
          }
          const int under = pending.under_type();
          if (rdia.automatic && (under == 1 || under == 2 || under == 3)) {
            at = Prompt::leave;
          } else if (under == 1) {
            rdia.start = 1;
            at = Prompt::arc;
          } else if (under == 3) {
            if (!rdia.datum) {
              at = Prompt::arc_pick;
            } else if (!same_centre(pending.under)) {
              DLM_msg_pcmsg(212);
            } else {
              DLM_msg_clrfld(212);
              at = Prompt::arc_pick;
            }
          }
        } else if (event == kConfirm) {
          // The series counter goes down once for the question, however
          // often its prompt is shown again; keep raises it once.
          if (rdia.datum && !rdia.automatic) --rdia.start;
          at = Prompt::take_back;
        } else if (event == kMenuPending) {
          at = Prompt::arc;
        } else if (event == kEnd) {
          at = Prompt::leave;
        }
        break;
      }
      case Prompt::take_back: {
        if (rdia.automatic) {
          DLM_msg_pcmsg(279);
          pick_classes(1, 2, 3);
        } else {
          if (!rdia.datum) {
            DLM_msg_pcmsg(5);
          } else {
            if (rdia.start <= 1) {
              DLM_msg_pcmsg(5);
            } else {
              DLM_msg_pcmsg(31);
              DLM_msg_pcmsg(213);
              DLM_msg_pcmsg(datum_confirm_message());
            }
          }
          pick_classes(3);
        }
        C_fkdm1_dmatn(9, &event);
        if (rdia.datum) datum_messages();
        if (event == kPick) {
          pending = read_pick();
          if (!is_arc(pending)) {
            if (rdia.automatic) {
              C_mgqry_update(0);
              at = Prompt::leave;
            }
          } else if (!rdia.datum) {
            C_mgqry_update(0);
            at = Prompt::arc_pick;
          } else if (!same_centre(pending.under)) {
            DLM_msg_pcmsg(212);
          } else {
            C_mgqry_update(0);
            DLM_msg_clrfld(212);
            C_fkdm2_dmprim(&rdia.savptr);
            // The kept dimension is the last one again, so that the next
            // build remembers it and a further take back returns to it
            // rather than to the one just erased.
            rdia.iptrdm = rdia.savptr;
            at = Prompt::arc_pick;
          }
        } else {
          at = follow_on_answer(event, rdia.iptrdm, Prompt::edit, Prompt::leave);
          if (event == kConfirm && rdia.datum) {
            ++rdia.start;
            C_fkdm2_dmprim(&rdia.iptrdm);
          }
        }
        break;
      }
      case Prompt::leave:
        break;
    }
    if (at == Prompt::leave && event == kMenuPending && !rdia.automatic) {
      C_fkdm1_dmelmbrt(2, &rdia.arc);
      int column = 0, item = 0;
      DLM_attn_mnuslt(&column, &item);
      if (column == 1) {
        choose_form(item);
        at = Prompt::arc;
      }
    }
  }
  C_fkdm1_dmelmbrt(2, &rdia.arc);
  if (out != nullptr) *out = event;
}
