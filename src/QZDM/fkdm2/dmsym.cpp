// The symmetric dimension command (item 10 of the dimension menu): a
// feature symmetric about a picked centre line, measured from one element on
// one side (a point, line, arc or curve). The value is twice the distance
// from the centre line; the dimension is drawn on the picked side only, its
// dimension line stopping just past the centre line without an arrowhead
// there and without the mirrored witness line. Sub-menu 45 offers the single
// dimension and a series with a keyed spacing, each further dimension of
// which is placed one spacing step beyond the previous one.
//
// The command and its preview callback share the state below; it lives from
// one use of the command to the next.
//
// Workload: one shortest-distance search and one build per final dimension
// and per preview event; each reads a handful of elements.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "QZDM/internal/builders.h"
#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/event_codes.h"
#include "QZDM/internal/host_settings.h"
#include "QZDM/internal/pick.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

using namespace qz::dm;

constexpr int kSubmenu = 45;
constexpr int kSpacingKeyed = 3, kOtherItem = 4, kNotColumnOne = 5;
constexpr std::size_t kNormalXByte = 216, kNormalYByte = 224;

// One picked element: what lies under the pick, its type and the pick point.
struct Picked {
  ElementPointer e{};
  int type = 0;
  std::array<double, 2> at{};
};

// The command state shared with the callback.
struct SymmetricState {
  DimensionDefinition u1{};   // position, value, P1 (mirror of P2), P2 (on the side element), w
  Picked centre_line{};       // the centre-line pick
  Picked side{};              // the element on the side
  ElementPointer brt1{}, brt2{};  // the highlighted centre line and side element
  int iparax = 1;             // 1 general, 2 a side line meeting the centre line (P1, P2 solved)
  std::array<double, 5> lndata{}, lldata{}, wkdata{};  // centre line, side line, segment P1 P2
  bool impossible = false;    // the last attempt failed geometrically (message 99 next)
  bool base_flg = false;      // the spacing prompt is to be shown at once
  std::array<double, 2> old_txtctr{};  // position of the next dimension of a series
  double xdel = 0.0, ydel = 0.0;       // step between dimensions of a series
  double savval = 0.0;        // the value saved around a preview wait
  bool nprfst = false;        // the callback has scaled the value
  ElementPointer iptrdm{};    // the dimension set made last
  ElementPointer preview{};   // the set the preview built last
  double scale = 1.0;         // scale of the current view
};

SymmetricState sym;

double* sym_position() { return sym.u1.data(); }
double* sym_p1() { return sym.u1.data() + 3; }
double* sym_p2() { return sym.u1.data() + 5; }

bool series() { return DMQCK.word(qck::kSequenceMode) == 1; }

void unbright_side() { C_fkdm1_dmelmbrt(2, &sym.brt2); }
void unbright_all() {
  C_fkdm1_dmelmbrt(2, &sym.brt1);
  C_fkdm1_dmelmbrt(2, &sym.brt2);
}

Picked as_picked(const Pick& p) { return {p.under, p.under_type(), {p.pos[0], p.pos[1]}}; }
bool side_type(int t) { return t == kPoint || t == kLine || t == kArc || t == kCurve; }

// The sub-menu reader: 3 a spacing was keyed, 4 another item or a confirm,
// 5 a selection outside column 1, else the event that ended its wait.
int selmenu() {
  int result = kNotColumnOne;
  C_mgoper_rsttrv(1);
  pick_classes(2);
  C_mgqry_update(1);
  DMQCK.word(qck::kSequenceMode) = 0;
  DMQCK.word(qck::kSequenceCount) = 0;
  int column = 0, item = 0;
  if (sym.base_flg) {
    sym.base_flg = false;
    column = 1;
    item = 2;
  } else {
    DLM_attn_mnuslt(&column, &item);
  }
  unbright_all();
  while (column == 1) {
    DMQCK.word(qck::kSequenceMode) = item == 1 || item == 2 ? item - 1 : 0;
    if (!series()) {
      result = kOtherItem;
      break;
    }
    DLM_msg_pcmsg(225);
    double spacing = DMQCK.real(qck::kSpacingByte);
    DLM_msg_pcmsgd(86, 1, &spacing);
    int event = 0;
    C_fkdm1_dmatn(13, &event);
    if (event == kKeyIn) {
      int count = 0;
      double keyed[2] = {0.0, 0.0};
      DLM_attn_keydbl(2, &count, keyed);
      DMSPC.set_real(kNormalXByte, keyed[0]);
      DMSPC.set_real(kNormalYByte, keyed[1]);
      if (count == 1) DMQCK.set_real(qck::kSpacingByte, std::fabs(keyed[0]));
      if (count >= 2) DMQCK.set_real(qck::kSpacingByte, keyed[0]);
      result = kSpacingKeyed;
      break;
    }
    if (event == kMenuPending) {
      DLM_attn_mnuslt(&column, &item);
      if (column == 1) continue;
    }
    result = event;
    break;
  }
  C_mgoper_rsttrv(2);
  return result;
}

// The shortest distance of the centre line and the side element at the
// position, and the segment P1 P2. False on a failed geometric step.
bool shortest() {
  if (sym.iparax != 1) return true;
  sym.centre_line.at = {sym_position()[0], sym_position()[1]};
  int st = 1;
  C_geom_reldis(&sym.centre_line.e, &sym.side.e, sym.centre_line.at.data(), sym.side.at.data(), &sym.u1[2], sym_p1(),
                sym_p2(), &st);
  if (st != 0) return false;
  C_geom_ptlpt(sym_p1(), sym_p2(), sym.wkdata.data(), &st);
  return st == 0;
}

// Build steps from w to the mirrored P1 (the value already scaled).
void place_points() {
  sym.u1[7] = sym.wkdata[0];
  sym.u1[8] = sym.wkdata[1];
  if (sym.side.type == kLine) C_geom_ptmln(sym_position(), sym.lldata.data(), sym_p2());
  double foot[2] = {};
  C_intsc_ptxln(sym_p2(), sym.lndata.data(), foot);
  sym_p1()[0] = 2.0 * foot[0] - sym_p2()[0];
  sym_p1()[1] = 2.0 * foot[1] - sym_p2()[1];
}

// The dimension made a half dimension: its line shortened to just past the
// centre line without its start mark, the mirrored witness line hidden, and
// the text moved along the line by its length and its spacing value. The
// halved members pass the builder's check of the model's range, or the
// dimension stays whole: a reach or a text length the model cannot hold
// neither shortens the line nor moves the text.
void halve() {
  ElementPointer line = slot(kSlotLine);
  double rec[5] = {};
  if (!read_slot(kSlotLine, rec)) return;
  rec[3] = (rec[3] + rec[4]) / 2.0 - setting::symmetric_reach();
  const SlotSnapshot whole;
  C_mgrpl_replce(&line, 5, 0, rec);

  const ElementPointer text = slot(kSlotText);
  std::int32_t words[4] = {};
  std::int32_t spacing_words[2] = {};
  if (C_mgqry_retrve_l(&text, 4, 3, words) == 0 && C_mgqry_retrve_l(&text, 2, 10, spacing_words) == 0) {
    double at[2], spacing = 0.0, length = 0.0;
    std::memcpy(at, words, sizeof at);
    std::memcpy(&spacing, spacing_words, sizeof spacing);
    C_fkdm2_dmtlen(&text, &length);
    at[0] += (length + spacing) * rec[1];
    at[1] -= (length + spacing) * rec[0];
    std::memcpy(words, at, sizeof at);
    C_mgrpl_replce_l(&text, 4, 3, words);
  }
  if (!members_within_model()) {
    whole.restore();
    return;
  }
  C_mgrpl_chghend1(&line, 0);
  const ElementPointer witness = slot(kSlotWitness1);
  C_mgrpl_sethidb(1, &witness);
}

// The text position of the loaded dimension.
bool loaded_text_position(double* out) {
  const ElementPointer text = slot(kSlotText);
  std::int32_t words[4] = {};
  if (C_mgqry_retrve_l(&text, 4, 3, words) != 0) return false;
  std::memcpy(out, words, 2 * sizeof(double));
  return true;
}

// Series step 7: the step of the series, or the rebuild one step on.
int step_series() {
  if (!series()) return 0;
  int st = 0;
  if (DMQCK.word(qck::kSequenceCount) == 0) {
    const double d = DMQCK.real(qck::kSpacingByte) * sym.scale;
    sym.xdel = sym.ydel = 0.0;
    double n[2] = {};
    if (d > 0.0 && read_slot(kSlotWitness1, n, 2)) {
      DMSPC.set_real(kNormalXByte, n[0]);
      DMSPC.set_real(kNormalYByte, n[1]);
      sym.xdel = n[1] * d;
      sym.ydel = -n[0] * d;
    }
  } else {
    double at[2] = {};
    if (loaded_text_position(at)) {
      sym_position()[0] = at[0] + sym.xdel;
      sym_position()[1] = at[1] + sym.ydel;
    }
    st = 1;
    C_fkdm2_makdim(9, 3015, 3, sym.u1.data(), &sym.iptrdm, &st);
  }
  DMQCK.word(qck::kSequenceCount) += 1;
  return st;
}

enum class Prompt { first, centre_pick, side, side_element, crossing, position, build, finish, edit, take_back, leave };

// The sub-menu read at a prompt that takes a new centre line, and where it
// leads: a pick (into *pending) to the centre line, a spacing or another
// item to the first prompt, anything else (its code into *event) out.
Prompt from_menu(int* event, Pick* pending) {
  const int result = selmenu();
  if (result == kPick) {
    *pending = read_pick();
    return Prompt::centre_pick;
  }
  if (result == kSpacingKeyed || result == kOtherItem) return Prompt::first;
  *event = result;
  return Prompt::leave;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm2_dmsym_rb(int event, void* /*data*/, ElementPointer* out) {
  if (!preview_position(event, sym_position())) return 0;
  if (!shortest()) return 0;
  if (sym.iparax == 1 || !sym.nprfst) {
    sym.u1[2] = sym.u1[2] / sym.scale * 2.0;
    sym.nprfst = true;
  }
  place_points();
  int st = 1;
  C_fkdm2_makdim(1, 3015, 3, sym.u1.data(), &sym.preview, &st);
  if (out != nullptr) *out = sym.preview;
  if (st == 0) {
    halve();
    return 1;
  }
  return st == 100 ? 10000 : 0;
}

QZ_EXTERN_C QZ_API void C_fkdm2_dmsym(int* out) {
  sym.base_flg = false;
  DLM_menu_setid(kSubmenu);
  if (DLM_menu_query(1) == 2) {
    DMQCK.word(qck::kSequenceMode) = 1;
    sym.base_flg = true;
  } else {
    DMQCK.word(qck::kSequenceMode) = 0;
  }
  sym_position()[0] = sym_position()[1] = 0.0;
  C_fkdm2_dmscle(&sym.scale);
  const ElementPointer lstnxt{};
  sym.brt1 = sym.brt2 = sym.iptrdm = {};
  sym.impossible = false;
  DMQCK.word(qck::kSequenceCount) = 0;

  int event = 0;
  Pick pending{};
  Prompt at = Prompt::first;
  while (at != Prompt::leave) {
    switch (at) {
      case Prompt::first:
        DLM_msg_clrlin(10);
        DLM_msg_pcmsg(225);
        if (sym.impossible) {
          DLM_msg_pcmsg(99);
          unbright_all();
        }
        sym.impossible = false;
        pick_classes(2);
        for (;;) {
          if (sym.base_flg) {
            event = kMenuPending;
          } else {
            C_fkdm1_dmatn(1, &event);
          }
          if (event == kMenuPending) {
            at = from_menu(&event, &pending);
            break;
          }
          if (event != kPick) {
            at = Prompt::leave;
            break;
          }
          pending = read_pick();
          if (pending.under_type() == kLine) {
            at = Prompt::centre_pick;
            break;
          }
        }
        break;
      case Prompt::centre_pick:
        if (pending.under_type() != kLine) {
          at = Prompt::first;
          break;
        }
        sym.centre_line = as_picked(pending);
        C_mgqry_retrve(&sym.centre_line.e, 5, 0, sym.lndata.data());
        C_fkdm1_dmelmbrt(2, &sym.brt1);
        sym.brt1 = sym.centre_line.e;
        C_fkdm1_dmelmbrt(1, &sym.brt1);
        at = Prompt::side;
        break;
      case Prompt::side:
        DLM_msg_clrlin(3);
        DLM_msg_pcmsg(94);
        pick_classes(1, 2, 3, 4);
        for (;;) {
          C_fkdm1_dmatn(1, &event);
          if (event == kPick) {
            const Pick p = read_pick();
            if (!side_type(p.under_type())) continue;
            sym.side = as_picked(p);
            at = Prompt::side_element;
          } else if (event == kMenuPending) {
            at = from_menu(&event, &pending);
          } else {
            at = Prompt::leave;
          }
          break;
        }
        break;
      case Prompt::side_element: {
        sym.iparax = 1;
        sym.impossible = false;
        if (series() && DMQCK.word(qck::kSequenceCount) > 0) unbright_side();
        sym.brt2 = sym.side.e;
        C_fkdm1_dmelmbrt(1, &sym.brt2);
        at = series() && DMQCK.word(qck::kSequenceCount) > 0 ? Prompt::build : Prompt::position;
        if (sym.side.type == kLine) {
          C_mgqry_retrve(&sym.side.e, 5, 0, sym.lldata.data());
          double x[2] = {};
          int st = 1;
          C_intsc_lnxln(sym.lndata.data(), sym.lldata.data(), x, &st);
          if (st == 0) at = Prompt::crossing;
        } else if (sym.side.type == kArc) {
          double c[3] = {};
          C_mgqry_retrve(&sym.side.e, 3, 0, c);
          const double a[2] = {c[0] + c[2] * sym.lndata[0], c[1] + c[2] * sym.lndata[1]};
          const double b[2] = {c[0] - c[2] * sym.lndata[0], c[1] - c[2] * sym.lndata[1]};
          C_geom_ptnear(a, b, sym.side.at.data(), sym.side.at.data());
        }
        if (at == Prompt::build) {
          sym_position()[0] = sym.old_txtctr[0];
          sym_position()[1] = sym.old_txtctr[1];
        }
        break;
      }
      case Prompt::crossing: {
        sym.iparax = 2;
        DLM_msg_pcmsg(37);
        DLM_msg_pcmsg(38);
        DLM_menu_setid(kSubmenu);
        pick_classes(1);
        C_fkdm1_dmatn(9, &event);
        int st = 1;
        if (event == kPick) {
          const Pick p = read_pick();
          const double tc3[2] = {p.pos[0], p.pos[1]};
          C_intsc_ptxln(tc3, sym.lndata.data(), sym_p1());
          double seg[5] = {};
          C_geom_ptlpt(sym_p1(), tc3, seg, &st);
          if (st == 0) C_intsc_lnxln(seg, sym.lldata.data(), sym_p2(), &st);
          if (st != 0) {
            sym.impossible = true;
            at = Prompt::first;
            break;
          }
          unbright_side();
          sym.brt2 = p.under;
          C_fkdm1_dmelmbrt(1, &sym.brt2);
        } else if (event == kConfirm) {
          double a[2] = {}, b[2] = {};
          C_fkdm1_dmendp(&sym.side.e, a, b);
          C_geom_ptnear(a, b, sym.side.at.data(), sym_p2());
          C_intsc_ptxln(sym_p2(), sym.lndata.data(), sym_p1());
        } else if (event == kMenuPending) {
          at = from_menu(&event, &pending);
          break;
        } else {
          at = Prompt::leave;
          break;
        }
        C_geom_ptlpt(sym_p1(), sym_p2(), sym.wkdata.data(), &st);
        if (st != 0) {
          sym.impossible = true;
          at = Prompt::first;
          break;
        }
        sym.u1[2] = sym.wkdata[4] - sym.wkdata[3];
        sym.side.type = kPoint;
        at = series() && DMQCK.word(qck::kSequenceCount) > 0 ? Prompt::build : Prompt::position;
        if (at == Prompt::build) {
          sym_position()[0] = sym.old_txtctr[0];
          sym_position()[1] = sym.old_txtctr[1];
        }
        break;
      }
      case Prompt::position: {
        DLM_msg_pcmsg(24);
        prompt_with_word(3, dta::kLengthDecimals);
        DLM_menu_setid(kSubmenu);
        pick_classes(1, 5, 2);
        sym.nprfst = false;
        sym.savval = sym.u1[2];
        C_fkdm1_dmatn_rb(3, &C_fkdm2_dmsym_rb, 0, 7, &event);
        sym.u1[2] = sym.savval;
        if (event == kPick) {
          const Pick p = read_pick();
          if (p.under_type() == kPoint || is_dimension_type(p.type[0])) {
            sym_position()[0] = p.pos[0];
            sym_position()[1] = p.pos[1];
            at = Prompt::build;
          }
        } else if (event == kIndicate) {
          DLM_attn_ind(sym_position());
          at = Prompt::build;
        } else if (event == kKeyIn) {
          C_fkdm1_dmkey1();
        } else if (event == kMenuPending) {
          at = from_menu(&event, &pending);
        } else {
          at = Prompt::leave;
        }
        break;
      }
      case Prompt::build: {
        if (!series()) unbright_side();
        if (!shortest()) {
          sym.impossible = true;
          at = Prompt::first;
          break;
        }
        sym.u1[2] = sym.u1[2] / sym.scale * 2.0;
        place_points();
        C_mgqry_update(1);
        int st = 1;
        C_fkdm2_makdim(1, 3015, 3, sym.u1.data(), &sym.iptrdm, &st);
        if (st == 0) st = step_series();
        if (st != 0) {
          unbright_side();
          at = Prompt::first;
          break;
        }
        at = Prompt::finish;
        break;
      }
      case Prompt::finish:
        halve();
        at = Prompt::edit;
        break;
      case Prompt::edit: {
        DLM_msg_pcmsg(95);
        pick_classes(1, 2, 3, 4, 5);
        C_fkdm1_dmedit(2 * DMQCK.word(qck::kSequenceMode) + 1, &sym.iptrdm, &event);
        DLM_menu_setid(kSubmenu);
        if (event == kPick) {
          const Pick p = read_pick();
          if (p.item.model == sym.iptrdm.model && p.item.index == sym.iptrdm.index) break;
          if (!is_dimension_type(p.type[0])) {
            if (series()) sym.old_txtctr = {sym_position()[0], sym_position()[1]};
            if (side_type(p.under_type())) {
              sym.side = as_picked(p);
              at = Prompt::side_element;
            } else {
              at = Prompt::side;
            }
            break;
          }
          if (!series() && (p.type[0] == 3015 || p.type[0] == 3019) && (p.type[1] <= 3 || p.type[1] == 7)) {
            sym_position()[0] = p.pos[0];
            sym_position()[1] = p.pos[1];
            C_fkdm2_dmprim(&sym.iptrdm);
            C_meers_setutl(&sym.iptrdm, 7);
            int st = 1;
            C_fkdm2_makdim(9, 3015, 3, sym.u1.data(), &sym.iptrdm, &st);
            if (st == 0) st = step_series();
            if (st != 0) {
              unbright_side();
              at = Prompt::first;
            } else {
              at = Prompt::finish;
            }
          }
        } else if (event == kConfirm) {
          if (series()) {
            unbright_side();
            if (DMQCK.word(qck::kSequenceCount) == 1) C_fkdm1_dmelmbrt(2, &sym.brt1);
          }
          at = Prompt::take_back;
        } else if (event == kMenuPending) {
          C_mgqry_update(1);
          if (!series()) {
            C_fkdm1_dmelmbrt(2, &sym.brt1);
            at = Prompt::first;
          } else {
            at = from_menu(&event, &pending);
          }
        } else if (event == kEnd) {
          at = Prompt::leave;
        }
        break;
      }
      case Prompt::take_back:
        DLM_msg_pcmsg(126);
        pick_classes(1, 2, 3, 4);
        C_fkdm1_dmatn(9, &event);
        if (event == kPick) {
          C_mgqry_update(0);
          if (series()) DMQCK.word(qck::kSequenceCount) -= 1;
          const Pick p = read_pick();
          if (side_type(p.under_type())) {
            sym.side = as_picked(p);
            at = Prompt::side_element;
          } else {
            at = Prompt::side;
          }
        } else if (event == kConfirm) {
          C_mgrpl_sho(1, &lstnxt);
          if (series()) {
            C_fkdm1_dmelmbrt(1, &sym.brt1);
            C_fkdm1_dmelmbrt(1, &sym.brt2);
          }
          at = Prompt::edit;
        } else if (event == kMenuPending) {
          C_mgqry_update(0);
          at = from_menu(&event, &pending);
        } else {
          C_mgqry_update(0);
          at = Prompt::leave;
        }
        break;
      case Prompt::leave:
        break;
    }
  }
  DMQCK.word(qck::kSequenceMode) = 0;
  DMQCK.word(qck::kSequenceCount) = 0;
  C_mgqry_update(1);
  if (out != nullptr) *out = event;
  unbright_all();
}
