// The normal dimension command (item 4 of the dimension menu): the shortest
// distance between two picked points, lines, arcs or curves, in a normal
// form (subtype 4, the dimension line on the shortest connection) and a
// parallel form (subtype 3, the dimension line through a shown position,
// the witness lines run to picked lines), with the rubber-band preview at
// the position prompt, the edit menu after each dimension and take back.
//
// The command and its preview callback share the state below; it lives from
// one use of the command to the next.
//
// Workload: one shortest-distance search and one build per final dimension
// and per preview event; each reads a handful of elements.
#include <array>
#include <cmath>

#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/pick.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr double kHalfPi = 1.570796326794897;

// The command state shared with the callback.
struct NormState {
  qz::dm::DimensionDefinition u1{};              // position, value, P1, P2, w
  int extypz = 4;                                // subtype to build: 4 normal, 3 parallel form
  std::array<ElementPointer, 2> elm{};           // the two picked primitives
  std::array<int, 2> elmgt{};                    // their element types (1, 2, 3, 15)
  std::array<std::array<double, 2>, 2> tc{};     // the pick points on them
  qz::dm::Pick position_pick{};                  // the pick at the position prompt
  bool position_picked = false;                  // the position came from that pick
  int iparax = 0;                                // 0 general, 1 parallel lines, 2 crossing lines solved
  std::array<double, 5> lndata{}, lldata{};      // first and second line; later the segment P1 P2
  ElementPointer iptrdm{};                       // the dimension set made last
  int noshow = 0;                                // witness line to hide after alignment
  double scale = 1.0;                            // scale of the current view
};

NormState norm;

double* norm_position() { return norm.u1.data(); }
double* norm_p1() { return norm.u1.data() + 3; }
double* norm_p2() { return norm.u1.data() + 5; }

void unbright() {
  C_fkdm1_dmelmbrt(2, &norm.elm[0]);
  C_fkdm1_dmelmbrt(2, &norm.elm[1]);
}

// Turns the point in place about the centre by the angle (radians).
void C_dmnorm_rot(double* point, const double* centre, double angle) {
  const double from[5] = {centre[0], centre[1], 1.0, 0.0, 1.0};
  const double to[5] = {centre[0], centre[1], std::cos(angle), std::sin(angle), 1.0};
  C_geom_dtabc(from, to, point);
}

void hide_noshow() { qz::dm::hide_named_witness(norm.noshow); }

// The shortest distance of the two elements near the picks into value, P1,
// P2 and the segment record lndata. `preview`: the line-and-arc case takes
// the meeting point of the turned line nearest to the position. False on a
// failed geometric step.
bool shortest(bool preview) {
  if (norm.iparax == 2) return true;
  std::array<std::array<double, 2>, 2> tc = norm.tc;
  if (norm.elmgt[0] == 3 && norm.elmgt[1] == 3) {
    double c1[2] = {}, c2[2] = {};
    C_mgqry_retrve(&norm.elm[0], 2, 0, c1);
    C_mgqry_retrve(&norm.elm[1], 2, 0, c2);
    if (c1[0] == c2[0] && c1[1] == c2[1]) tc[0] = tc[1] = {norm_position()[0], norm_position()[1]};
  } else if (norm.iparax == 1) {
    tc[0] = {norm_position()[0], norm_position()[1]};
  }
  const bool line_arc = (norm.elmgt[0] == 2 && norm.elmgt[1] == 3) || (norm.elmgt[0] == 3 && norm.elmgt[1] == 2);
  if (line_arc) {
    const int li = norm.elmgt[0] == 2 ? 0 : 1, ai = 1 - li;
    double L[5] = {}, A[5] = {}, F[2] = {};
    C_mgqry_retrve(&norm.elm[li], 5, 0, L);
    C_mgqry_retrve(&norm.elm[ai], 5, 0, A);
    C_intsc_ptxln(A, L, F);
    if (C_geom_v2dist(A, F) < qz::geom::resolution()) {
      double m[2] = {};
      if (preview) {
        double turned[5];
        C_tool1_dpsto(L, turned, 5);
        turned[0] = -L[1];
        turned[1] = L[0];
        int st = 1;
        C_intsc_lnxcr(turned, A, norm_position(), m, &st);
      } else {
        double a[2] = {}, b[2] = {};
        int st = 1;
        C_intsc_lnxcr2(L, A, a, b, &st);
        if (st != 0) return false;
        C_dmnorm_rot(a, A, kHalfPi);
        C_dmnorm_rot(b, A, kHalfPi);
        const int k = C_geom_nearpt(a, b, norm_position(), nullptr);
        C_geom_v2sto(k == 1 ? a : b, m);
      }
      tc[ai] = {m[0], m[1]};
      tc[li] = {A[0], A[1]};
    }
  }
  int st = 1;
  C_geom_reldis(&norm.elm[0], &norm.elm[1], tc[0].data(), tc[1].data(), &norm.u1[2], norm_p1(), norm_p2(), &st);
  if (st != 0) return false;
  C_geom_ptlpt(norm_p1(), norm_p2(), norm.lndata.data(), &st);
  return st == 0;
}

// Finish steps 2 to 4: w, the position or the witness references, and the
// alignment with a picked dimension (the value already scaled).
void finish() {
  using namespace qz::dm;
  norm.u1[7] = norm.lndata[0];
  norm.u1[8] = norm.lndata[1];
  if (norm.extypz == 4) {
    C_intsc_ptxln(norm_position(), norm.lndata.data(), norm_position());
    return;
  }
  double L[5] = {};
  if (norm.elmgt[0] == 2 && C_mgqry_retrve(&norm.elm[0], 5, 0, L) == 0) {
    ext_line = {L[0], L[1], L[2]};
    ext_line_data_exist += 1;
    C_geom_ptmln(norm_position(), L, norm_p1());
  }
  if (norm.elmgt[1] == 2 && C_mgqry_retrve(&norm.elm[1], 5, 0, L) == 0) {
    ext_line2 = {L[0], L[1], L[2]};
    ext_line_data_exist += 2;
    C_geom_ptmln(norm_position(), L, norm_p2());
  }
  const Pick& p = norm.position_pick;
  if (norm.position_picked && (p.type[0] == 3015 || p.type[0] == 3019) && (p.type[1] <= 3 || p.type[1] == 7)) {
    norm.noshow = C_fkdm2_jstang(3, &p.item, norm_p1(), norm_p2(), &norm.u1[7], &norm.u1[7], norm_position());
  }
}

void scale_value() {
  if (norm.iparax != 2) norm.u1[2] /= norm.scale;
}

// Re-places the last dimension in line with the picked one.
void replace_against(const qz::dm::Pick& p) {
  norm.noshow = C_fkdm2_jstang(3, &p.item, norm_p1(), norm_p2(), &norm.u1[7], &norm.u1[7], norm_position());
  C_fkdm2_dmprim(&norm.iptrdm);
  C_meers_setutl(&norm.iptrdm, 7);
  hide_noshow();
  int st = 1;
  C_fkdm2_makdim(9, 0, 3, norm.u1.data(), &norm.iptrdm, &st);
}

enum class Prompt { first, first_element, second, crossing, position, geometry, build, edit, take_back, error, leave };

void take(int k, const qz::dm::Pick& p) {
  norm.elm[k] = p.under;
  norm.elmgt[k] = p.under_type();
  norm.tc[k] = {p.pos[0], p.pos[1]};
}

bool usable(int type) { return type == 1 || type == 2 || type == 3 || type == 15; }

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm1_dmnorm_rb(int event, void* /*data*/, ElementPointer* out) {
  using namespace qz::dm;
  if (!preview_position(event, norm_position())) return 0;
  if (!shortest(true)) return 0;
  scale_value();
  finish();
  int st = 1;
  C_fkdm2_makdim(1, 0, norm.extypz, norm.u1.data(), &norm.iptrdm, &st);
  ext_line_data_exist = 0;
  if (st == 100) return 10000;
  if (out != nullptr) *out = norm.iptrdm;
  if (st == 0) {
    hide_noshow();
    return 1;
  }
  norm.noshow = 0;
  return 0;
}

QZ_EXTERN_C QZ_API void C_fkdm1_dmnorm(int* out) {
  using namespace qz::dm;
  ext_line_data_exist = 0;
  norm_position()[0] = norm_position()[1] = 0.0;
  C_fkdm2_dmscle(&norm.scale);
  norm.extypz = 4;
  norm.elm = {};
  norm.iptrdm = {};
  const ElementPointer lstnxt{};
  int event = 0;
  Pick pending{};
  Prompt at = Prompt::first;
  while (at != Prompt::leave) {
    switch (at) {
      case Prompt::first:
        norm.noshow = 0;
        DLM_msg_pcmsg(norm.extypz == 4 ? 34 : 90);
        pick_classes(1, 2, 3, 4);
        C_fkdm1_dmatn(9, &event);
        if (event == 4) {
          norm.extypz = 7 - norm.extypz;
        } else if (event == 1) {
          pending = read_pick();
          at = Prompt::first_element;
        } else {
          at = Prompt::leave;
        }
        break;
      case Prompt::first_element:
        take(0, pending);
        if (!usable(norm.elmgt[0])) {
          at = Prompt::first;
        } else {
          C_fkdm1_dmelmbrt(1, &norm.elm[0]);
          at = Prompt::second;
        }
        break;
      case Prompt::second: {
        DLM_msg_pcmsg(35);
        pick_classes(1, 2, 3, 4);
        C_fkdm1_dmatn(1, &event);
        if (event != 1) {
          at = Prompt::leave;
          break;
        }
        const Pick p = read_pick();
        if (!usable(p.under_type())) break;
        take(1, p);
        C_fkdm1_dmelmbrt(1, &norm.elm[1]);
        norm.iparax = 0;
        norm.position_picked = false;
        at = Prompt::position;
        if (norm.elmgt[0] == 2 && norm.elmgt[1] == 2) {
          norm.iparax = 1;
          C_mgqry_retrve(&norm.elm[0], 5, 0, norm.lndata.data());
          C_mgqry_retrve(&norm.elm[1], 5, 0, norm.lldata.data());
          int st = 1;
          C_intsc_lnxln(norm.lndata.data(), norm.lldata.data(), norm_p2(), &st);
          if (st == 0) at = Prompt::crossing;
        }
        break;
      }
      case Prompt::crossing: {
        DLM_msg_pcmsg(37);
        DLM_msg_pcmsg(245);
        pick_classes(1);
        do {
          prompt_with_word(3, dta::kLengthDecimals);
          C_fkdm1_dmatn(13, &event);
          if (event == 3) C_fkdm1_dmkey1();
        } while (event == 3);
        norm.elmgt[1] = 1;
        if (event == 1) {
          const Pick p = read_pick();
          norm_position()[0] = p.pos[0];
          norm_position()[1] = p.pos[1];
          C_intsc_ptxln(norm_position(), norm.lndata.data(), norm_p1());
          int st = 1;
          C_geom_ptlpt(norm_p1(), norm_position(), norm.lndata.data(), &st);
          if (st == 0) C_intsc_lnxln(norm.lndata.data(), norm.lldata.data(), norm_p2(), &st);
          if (st != 0) {
            at = Prompt::error;
            break;
          }
          C_fkdm1_dmelmbrt(2, &norm.elm[1]);
          norm.elm[1] = p.under;
          C_fkdm1_dmelmbrt(1, &norm.elm[1]);
        } else if (event == 4) {
          double a[2] = {}, b[2] = {};
          C_fkdm1_dmendp(&norm.elm[1], a, b);
          C_geom_ptnear(a, b, norm.tc[1].data(), norm_p2());
          double first[5];
          C_mgqry_retrve(&norm.elm[0], 5, 0, first);
          C_intsc_ptxln(norm_p2(), first, norm_p1());
          C_geom_v2sto(b, norm_position());
        } else {
          at = Prompt::leave;
          break;
        }
        norm.iparax = 2;
        int st = 1;
        C_geom_ptlpt(norm_p1(), norm_p2(), norm.lndata.data(), &st);
        if (st != 0) {
          at = Prompt::error;
          break;
        }
        norm.u1[2] = (norm.lndata[4] - norm.lndata[3]) / norm.scale;
        if (norm.extypz == 4) {
          at = Prompt::build;
        } else {
          C_fkdm1_dmelmbrt(1, &norm.elm[1]);
          at = Prompt::position;
        }
        break;
      }
      case Prompt::position:
        DLM_msg_pcmsg(24);
        prompt_with_word(3, dta::kLengthDecimals);
        pick_classes(1, 2, 3, 5);
        norm.position_picked = false;
        C_fkdm1_dmatn_rb(3, &C_fkdm1_dmnorm_rb, 0, 7, &event);
        if (event == 1) {
          const Pick p = read_pick();
          if (p.under_type() == 1 || p.type[0] == 3015 || p.type[0] == 3019) {
            norm.position_pick = p;
            norm.position_picked = true;
            norm_position()[0] = p.pos[0];
            norm_position()[1] = p.pos[1];
            at = Prompt::geometry;
          }
        } else if (event == 2) {
          DLM_attn_ind(norm_position());
          at = Prompt::geometry;
        } else if (event == 3) {
          C_fkdm1_dmkey1();
        } else {
          at = Prompt::leave;
        }
        break;
      case Prompt::geometry:
        at = shortest(false) ? Prompt::build : Prompt::error;
        break;
      case Prompt::build: {
        unbright();
        scale_value();
        finish();
        C_mgqry_update(1);
        int st = 1;
        C_fkdm2_makdim(1, 0, norm.extypz, norm.u1.data(), &norm.iptrdm, &st);
        ext_line_data_exist = 0;
        if (st != 0) {
          norm.noshow = 0;
          at = Prompt::first;
        } else {
          hide_noshow();
          at = Prompt::edit;
        }
        break;
      }
      case Prompt::edit:
        DLM_msg_pcmsg(36);
        pick_classes(1, 2, 3, 4, 5);
        C_fkdm1_dmedit(1, &norm.iptrdm, &event);
        if (event == 0) break;
        DLM_menu_setid(1);
        DLM_menu_change(1, 1, 4);
        if (event == 1) {
          pending = read_pick();
          if (norm.extypz == 3 && pending.item.model == norm.iptrdm.model &&
              pending.item.index == norm.iptrdm.index) {
            break;
          }
          if (norm.extypz == 3 && (pending.type[0] == 3015 || pending.type[0] == 3019) &&
              (pending.type[1] == 3 || pending.type[1] == 7)) {
            replace_against(pending);
            break;
          }
          at = Prompt::first_element;
        } else if (event == 5) {
          at = Prompt::first;
        } else if (event == 6) {
          at = Prompt::leave;
        } else {
          at = Prompt::take_back;
        }
        break;
      case Prompt::take_back:
        DLM_msg_pcmsg(39);
        pick_classes(1, 2, 3, 4);
        C_fkdm1_dmatn(9, &event);
        if (event == 1) {
          C_mgqry_update(0);
          pending = read_pick();
          at = Prompt::first_element;
        } else if (event == 4) {
          C_mgrpl_sho(1, &lstnxt);
          at = Prompt::edit;
        } else {
          C_mgqry_update(0);
          at = Prompt::leave;
        }
        break;
      case Prompt::error:
        DLM_msg_pcmsg(99);
        unbright();
        at = Prompt::first;
        break;
      case Prompt::leave:
        break;
    }
  }
  unbright();
  if (out != nullptr) *out = event;
}
