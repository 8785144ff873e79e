// The curve dimension command (item 8 of the dimension menu): the length
// along a circle or arc (an arc-length dimension), an ellipse or a spline
// (a dimension parallel to the chord for dimension types 2 and 3, else one
// along the curve), the whole element or the part between two picked point
// elements, with a rubber-band preview of the text position; then the edit
// menu and a quick start of the next curve dimension. The command's own
// menu 35 chooses the form of the witness lines of arc-length dimensions
// (DMDTA word 113).
//
// The curve, its kind, the limit points, the copy radius flag, the scale and
// the record of the last build are kept from one use of the command to the
// next and shared with the preview callback.
//
// Workload: one build per final dimension and per preview event; a curve
// build measures the curve once (linear in its segments).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "QZDM/internal/clearance.h"
#include "QZDM/internal/command_steps.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/host_settings.h"
#include "QZDM/internal/pick.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut2.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kOwnMenu = 35;     // the command's menu of block 15
constexpr double kMmPerInch = 25.4;

struct CurveState {
  ElementPointer curve{};           // the measured element
  bool is_curve = false;            // a curve (15) rather than a circle or arc
  bool is_ellipse = false;          // the curve is an ellipse
  ElementPointer limit[2]{};        // the two limit point elements
  bool limits = false;              // the limit points are in use
  int copy_radius = 0;              // take the radius of a picked arc dimension
  double scale = 1.0;               // scale of the current axis system
  bool last_was_arc = false;        // the last build made an arc-length dimension
  qz::dm::DimensionDefinition record{};  // the record of the last build
  ElementPointer set{};             // the last dimension built
};

CurveState g;

bool two_or_three(int type) { return type == 2 || type == 3; }

// Shows menu 35 with the item of DMDTA word 113 selected and the items the
// dimension type admits enabled.
void show_own_menu() {
  const int type = C_utdim_gtdimtyp();
  DLM_menu_setid(kOwnMenu);
  DLM_menu_change(kOwnMenu, 1, DMDTA.word(qz::dm::dta::kAngleCurveSwitch) == 0 ? 1 : 2);
  DLM_menu_enabled(type != 1 ? 1 : 0, kOwnMenu, 1, 1);
  DLM_menu_enabled(type >= 4 && type <= 6 ? 0 : 1, kOwnMenu, 1, 2);
}

// Acceptance of the picked element (the curve of the state). Circles and
// arcs are always taken; a curve is classified by its owner and, outside
// dimension types 2 and 3, must be a spline or an offset of one. A refusal
// shows message 99 and shows the curve normal again.
bool check() {
  g.is_ellipse = false;
  if (!g.is_curve) return true;
  ElementPointer owner = g.curve;
  if (C_mgqry_getsgt(&g.curve) != 3 && C_meqry_splchk(&g.curve, 0, &owner) != 0) owner = g.curve;
  int type = 0, subtype = 0, shown = 0, words = 0;
  C_mgqry_gethdr(&owner, &type, &subtype, &shown, &words);
  g.is_ellipse = subtype == 1;
  if (two_or_three(C_utdim_gtdimtyp())) return true;
  if (subtype == 0) return true;
  if (subtype == 2) {
    std::int32_t base = 0;
    if (C_mgqry_retrve_l(&g.curve, 1, 10, &base) == 0) {
      const ElementPointer b{g.curve.model, base};
      if (qz::dm::live(b) && C_mgqry_getsgt(&b) == 0) return true;
    }
  }
  DLM_msg_pcmsg(99);
  C_fkdm1_dmelmbrt(2, &g.curve);
  return false;
}

// Steps 5 and 6 of the arc-length build: the copied radius and the
// construction from the record.
void arc_construct(int* status) {
  if (g.copy_radius != 0) {
    g.record[0] = g.record[7] + DMSPC.real(qz::dm::spc::kArcRadiusByte);
    g.record[1] = g.record[8];
  }
  C_fkdm2_makdim(1, 0, 8, g.record.data(), &g.set, status);
}

// The arc-length build; false when a limit point cannot be carried to the
// circle (nothing built).
bool arc_build(int* status) {
  double c[5] = {};  // centre, radius, start and end angle
  C_fkdm2_dmrtrv(&g.curve, 5, c);
  double p[2][2] = {};
  if (g.limits) {
    for (int k = 0; k < 2; ++k) {
      double xy[2] = {};
      C_fkdm2_dmrtrv(&g.limit[k], 2, xy);
      int st = 1;
      C_intsc_ptxcr(xy, c, xy, p[k], &st);
      if (st != 0) return false;
    }
  } else {
    C_fkdm1_dmendp(&g.curve, p[0], p[1]);
  }
  const double r = c[2];
  const double a1 = C_func1_atanx(p[0][1] - c[1], p[0][0] - c[0]);
  double a2 = C_func1_atanx(p[1][1] - c[1], p[1][0] - c[0]);
  if (a2 <= a1 || (a2 - a1) * r < qz::geom::resolution()) a2 += qz::dm::kTwoPi;
  g.record[2] = std::fabs((a2 - a1) * r) / g.scale;
  g.record[3] = p[0][0];
  g.record[4] = p[0][1];
  g.record[5] = p[1][0];
  g.record[6] = p[1][1];
  g.record[7] = c[0];
  g.record[8] = c[1];
  C_mgqry_update(1);
  g.last_was_arc = true;
  arc_construct(status);
  return true;
}

// The curve-length build; false when a foot on the curve or the chord line
// cannot be found (nothing built).
bool curve_build(int* status) {
  int n = 0, f = 0, l = 0, st = 1;
  double pf = 0.0, pl = 0.0;
  C_splin_spinfo(&g.curve, &n, &f, &pf, &l, &pl, &st);
  double q0[2] = {}, q1[2] = {};
  C_fkdm1_dmendp(&g.curve, q0, q1);
  const bool closed = std::hypot(q0[0] - q1[0], q0[1] - q1[1]) < qz::geom::resolution();
  int seg[2] = {f, l};
  double par[2] = {pf, pl};
  double foot[2][2] = {};
  if (g.limits) {
    for (int k = 0; k < 2; ++k) {
      double xy[2] = {};
      C_fkdm2_dmrtrv(&g.limit[k], 2, xy);
      double dir[2];
      C_splin_ptxrp(xy, &g.curve, xy, foot[k], dir, &seg[k], &par[k], &st);
      if (st != 0) return false;
    }
    if (!g.is_ellipse && seg[0] + par[0] > seg[1] + par[1]) {
      std::swap(seg[0], seg[1]);
      std::swap(par[0], par[1]);
    }
  }
  const double length = C_splin_sparcl(&g.curve, seg[0], par[0], seg[1], par[1]);
  const int type = C_utdim_gtdimtyp();
  if (!two_or_three(type)) {
    g.record[3] = seg[0];
    g.record[4] = par[0];
    g.record[5] = seg[1];
    g.record[6] = par[1];
  } else if (g.limits) {
    g.record[3] = foot[0][0];
    g.record[4] = foot[0][1];
    g.record[5] = foot[1][0];
    g.record[6] = foot[1][1];
  } else if (!closed) {
    g.record[3] = q0[0];
    g.record[4] = q0[1];
    g.record[5] = q1[0];
    g.record[6] = q1[1];
  } else {
    double at[2] = {}, dir[2] = {};
    C_splin_ptxrp(g.record.data(), &g.curve, g.record.data(), at, dir, nullptr, nullptr, &st);
    if (st != 0) return false;
    const double k = qz::dm::setting::units_per_inch() / kMmPerInch;
    g.record[3] = at[0];
    g.record[4] = at[1];
    g.record[5] = at[0] + dir[0] * k;
    g.record[6] = at[1] + dir[1] * k;
  }
  g.record[2] = length / g.scale;
  C_mgqry_update(1);
  double line[5];
  C_geom_ptlpt(&g.record[3], &g.record[5], line, &st);
  if (st != 0) return false;
  g.record[7] = line[0];
  g.record[8] = line[1];
  g.last_was_arc = false;
  if (two_or_three(type)) {
    C_fkdm2_makdim(1, 0, 3, g.record.data(), &g.set, status);
  } else {
    static_assert(sizeof(ElementPointer) == sizeof(double));
    std::memcpy(&g.record[7], &g.curve, sizeof g.curve);
    C_fkdm2_makdms(1, g.record.data(), &g.set, status);
  }
  return true;
}

// The build for the curve of the state; false when a foot or the chord
// failed (status then non-zero too).
bool build(int* status) {
  *status = 1;
  return g.is_curve ? curve_build(status) : arc_build(status);
}

// The menu-35 choice that left a wait: true when it was one (the command
// goes on at its first prompt).
bool own_menu_choice() {
  int menu = 0, item = 0;
  DLM_attn_mnuslt(&menu, &item);
  if (menu != 1) return false;
  const int type = C_utdim_gtdimtyp();
  if (two_or_three(type)) {
    DMDTA.word(qz::dm::dta::kAngleCurveSwitch) = item - 1;
  } else if ((type == 1 && item == 1) || (type >= 4 && type <= 6 && item == 2)) {
    DLM_msg_pcmsg(238);
  }
  return true;
}

// A curve, circle or arc under the pick becomes the curve; false for any
// other element.
bool take_curve(const qz::dm::Pick& p) {
  const int t = p.under_type();
  if (t != 3 && t != 15) return false;
  g.curve = p.under;
  g.is_curve = t == 15;
  return true;
}

enum class Prompt { curve, limit, point2, position, build, edit, next, leave };

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm1_dmcurv_rb(int event, void* /*data*/, ElementPointer* out) {
  if (!qz::dm::preview_position(event, g.record.data())) return 0;
  int status = 1;
  if (!build(&status)) return 0;
  if (out != nullptr) *out = g.set;
  if (status == 100) return 10000;
  return status == 0 ? 1 : 0;
}

QZ_EXTERN_C QZ_API void C_fkdm1_dmcurv(int* out) {
  using namespace qz::dm;
  C_fkdm2_dmscle(&g.scale);
  const int type = C_utdim_gtdimtyp();
  if (type >= 4 && type <= 6) DMDTA.word(dta::kAngleCurveSwitch) = 0;
  if (type == 1) DMDTA.word(dta::kAngleCurveSwitch) = 1;
  Prompt at = Prompt::curve;
  int event = 0;
  // Runs the build of the state's curve; the next prompt.
  auto run_build = [&] {
    int status = 1;
    if (!build(&status)) {
      DLM_msg_pcmsg(99);
      return Prompt::curve;
    }
    return status == 0 ? Prompt::edit : Prompt::curve;
  };
  // A pick at the edit or follow-on prompt of a curve, circle or arc.
  auto position_pick = [&](const Pick& p) {
    if (p.under_type() == 1) {
      g.record[0] = p.pos[0];
      g.record[1] = p.pos[1];
      return true;
    }
    if (is_arc_dimension(p.type)) {
      g.copy_radius = 1;
      g.record[0] = p.pos[0];
      g.record[1] = p.pos[1];
      return true;
    }
    return false;
  };
  for (;;) {
    while (at != Prompt::leave) {
      switch (at) {
        case Prompt::curve:
          DLM_msg_pcmsg(two_or_three(type) ? 93 : 92);
          pick_classes(3, 4);
          show_own_menu();
          g.limits = false;
          C_fkdm1_dmatn(1, &event);
          if (event == 1) {
            if (take_curve(read_pick()) && check()) at = Prompt::limit;
          } else {
            at = Prompt::leave;
          }
          break;
        case Prompt::limit:
          DLM_msg_pcmsg(18);
          prompt_with_word(59, dta::kLengthDecimals);
          pick_classes(1, 3, 5);
          C_fkdm1_dmelmbrt(1, &g.curve);
          g.copy_radius = 0;
          C_fkdm1_dmatn_rb(3, &C_fkdm1_dmcurv_rb, 0, 15, &event);
          if (event == 1) {
            const Pick p = read_pick();
            if (p.under_type() == 1) {
              g.limit[0] = p.under;
              at = Prompt::point2;
            } else if (is_arc_dimension(p.type)) {
              position_pick(p);
              at = Prompt::build;
            }
          } else if (event == 4) {
            at = Prompt::position;
          } else {
            at = position_answer(event, g.record.data(), Prompt::limit, Prompt::build, Prompt::leave);
          }
          break;
        case Prompt::point2:
          DLM_msg_pcmsg(20);
          pick_classes(1);
          C_fkdm1_dmatn(1, &event);
          if (event == 1) {
            g.limit[1] = read_pick().under;
            g.limits = true;
            at = Prompt::position;
          } else {
            at = Prompt::leave;
          }
          break;
        case Prompt::position:
          DLM_msg_pcmsg(9);
          prompt_with_word(3, dta::kLengthDecimals);
          pick_classes(1, 3, 5);
          g.copy_radius = 0;
          C_fkdm1_dmatn_rb(3, &C_fkdm1_dmcurv_rb, 0, 7, &event);
          if (event == 1) {
            if (position_pick(read_pick())) at = Prompt::build;
          } else {
            at = position_answer(event, g.record.data(), Prompt::position, Prompt::build, Prompt::leave);
          }
          break;
        case Prompt::build:
          C_fkdm1_dmelmbrt(2, &g.curve);
          at = run_build();
          break;
        case Prompt::edit: {
          DLM_msg_pcmsg(21);
          pick_classes(2, 3, 4, 5, 1);
          g.limits = false;
          g.copy_radius = 0;
          C_fkdm1_dmedit(1, &g.set, &event);
          if (event == 0) break;
          if (event == 1) {
            const Pick p = read_pick();
            if (is_arc_dimension(p.type) && g.last_was_arc) {
              g.copy_radius = 1;
              C_meers_setutl(&g.set, 5);
              int status = 1;
              arc_construct(&status);
              at = status == 0 ? Prompt::edit : Prompt::curve;
            } else if (take_curve(p)) {
              at = check() ? Prompt::limit : Prompt::curve;
            } else {
              at = Prompt::curve;
            }
          } else {
            at = edit_answer(event, Prompt::curve, Prompt::next, Prompt::leave);
          }
          break;
        }
        case Prompt::next:
          DLM_msg_pcmsg(105);
          pick_classes(3, 4);
          show_own_menu();
          C_fkdm1_dmatn(9, &event);
          if (event == 1) {
            if (take_curve(read_pick())) {
              if (check()) {
                C_mgqry_update(0);
                at = Prompt::limit;
              } else {
                at = Prompt::curve;
              }
            }
          } else {
            at = follow_on_answer(event, g.set, Prompt::edit, Prompt::leave);
          }
          break;
        case Prompt::leave:
          break;
      }
    }
    C_fkdm1_dmelmbrt(2, &g.curve);
    if (event == 5 && own_menu_choice()) {
      at = Prompt::curve;
      continue;
    }
    break;
  }
  if (out != nullptr) *out = event;
}
