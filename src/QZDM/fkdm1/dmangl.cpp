// The angle dimension command (item 7 of the dimension menu) and its
// geometry: two lines, the side of each that the angle is measured on, the
// position of the dimension arc with a rubber-band preview, the build of the
// angle record and the clean-up of the new witness lines; then the edit menu
// and a quick start of the next angle dimension.
//
// The command and its preview callback share the command state below; it
// lives from one use of the command to the next (the record is used again
// when the command rebuilds its last dimension against a picked one).
//
// Workload: one preparation per position prompt, one build per final
// dimension and per preview event; each reads a handful of elements.
#include <array>
#include <cmath>
#include <cstdint>

#include "QZDM/internal/clearance.h"
#include "QZDM/internal/command_steps.h"
#include "QZDM/internal/dm_members.h"
#include "QZDM/internal/dm_state.h"
#include "QZDM/internal/pick.h"
#include "qz_tolerance.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut2.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr double kParallel = 0.0001;  // |b2·a1 − b1·a2| of parallel lines

// The command state shared with the callback.
struct AngleState {
  std::array<ElementPointer, 2> element{};        // the two measured elements
  std::array<std::array<int, 2>, 2> pick_type{};  // type and subtype of each picked item
  std::array<std::array<double, 2>, 2> side{};    // side point of each element
  std::array<int, 2> indicated{};                 // 1 when that side point was indicated
  int vertex_found = 0;                           // 1 when the elements intersect
  std::array<double, 2> vertex{};                 // their intersection (when found)
  std::array<std::array<double, 2>, 2> near_end{};  // end of each element nearer the vertex
  std::array<int, 2> short_leg{};                 // 1 when the element stops short of the vertex
  std::array<double, 2> short_dir{};              // direction vertex -> near end (radians)
  ElementPointer dim_pick{};                      // dimension picked at the position prompt
  std::array<int, 2> dim_pick_type{};             // its type and subtype
  int copy_radius = 0;                            // 1: take the radius of a picked arc dimension
  int alignment = 0;                              // 0, 1 or 2 from the alignment
  qz::dm::DimensionDefinition record{};           // AngleDimensionRecord of the last build
  ElementPointer set{};                           // the last dimension built
};

AngleState g;

bool within(double d) { return std::fabs(d) <= qz::geom::resolution(); }
bool below(double d) { return std::fabs(d) < qz::geom::resolution(); }

// The ends of element k: a line picked by itself is read with its line-end
// marks cleared (and restored after), any other element through dmendp.
void element_ends(int k, double* p, double* q) {
  const ElementPointer& e = g.element[k];
  if (g.pick_type[k][0] == 2) {
    std::int32_t v[QZ_HEADER_VALUES] = {};
    int length = 0;
    if (C_mgqry_retrvh(&e, v, &length) == 0) {
      const std::int32_t marks[2] = {v[6], v[7]};
      v[6] = v[7] = 0;
      C_mgrpl_replch(&e, v);
      int status = 1;
      C_mgqry_ends(&e, p, q, &status);
      v[6] = marks[0];
      v[7] = marks[1];
      C_mgrpl_replch(&e, v);
      return;
    }
  }
  C_fkdm1_dmendp(&e, p, q);
}

void swap2(double* p, double* q) {
  std::swap(p[0], q[0]);
  std::swap(p[1], q[1]);
}

void find_vertex() {
  int status = 1;
  C_intsc_point(&g.element[0], &g.element[1], g.side[0].data(), g.side[0].data(), g.vertex.data(), &status);
  g.vertex_found = status == 0 ? 1 : 0;
}

// The preparation step; false when the two elements are parallel off one
// line (message 99 shown, both shown normal).
bool prepare() {
  double l1[3] = {}, l2[3] = {};
  C_fkdm2_dmrtrv(&g.element[0], 3, l1);
  C_fkdm2_dmrtrv(&g.element[1], 3, l2);
  if (std::fabs(l2[1] * l1[0] - l1[1] * l2[0]) <= kParallel) {
    const bool same_sense = l1[0] * l2[0] + l1[1] * l2[1] > 0.0;
    const bool one_line = (within(l1[2]) && within(l2[2])) || (same_sense && below(l1[2] - l2[2])) ||
                          (!same_sense && below(l1[2] + l2[2]));
    if (!one_line) {
      DLM_msg_pcmsg(99);
      C_fkdm1_dmelmbrt(2, &g.element[0]);
      C_fkdm1_dmelmbrt(2, &g.element[1]);
      return false;
    }
  }
  find_vertex();
  g.short_leg = {0, 0};
  for (int k = 0; k < 2; ++k) {
    double p[2] = {}, q[2] = {};
    element_ends(k, p, q);
    if (C_geom_nearpt(p, q, g.vertex.data(), nullptr) == 2) swap2(p, q);
    g.near_end[k] = {p[0], p[1]};
    if (g.vertex_found == 0) continue;
    const double* v = g.vertex.data();
    const double* s = g.side[k].data();
    const double dp = std::hypot(s[0] - p[0], s[1] - p[1]), dq = std::hypot(s[0] - q[0], s[1] - q[1]);
    const bool one_quadrant = ((p[0] <= v[0] && q[0] <= v[0]) || (p[0] >= v[0] && q[0] >= v[0])) &&
                              ((p[1] <= v[1] && q[1] <= v[1]) || (p[1] >= v[1] && q[1] >= v[1]));
    if (dp < dq && one_quadrant && std::hypot(p[0] - v[0], p[1] - v[1]) > qz::geom::resolution()) {
      g.short_leg[k] = 1;
      g.short_dir[k] = C_func1_atanx(p[1] - v[1], p[0] - v[0]);
    }
  }
  return true;
}

// Element k reaches the vertex: inside the closed box of its ends, or an end
// within the resolution of it.
bool reaches_vertex(const double* p, const double* q) {
  const double* v = g.vertex.data();
  const bool in_box = v[0] >= std::fmin(p[0], q[0]) && v[0] <= std::fmax(p[0], q[0]) &&
                      v[1] >= std::fmin(p[1], q[1]) && v[1] <= std::fmax(p[1], q[1]);
  const double r = qz::geom::resolution();
  return in_box || std::hypot(p[0] - v[0], p[1] - v[1]) < r || std::hypot(q[0] - v[0], q[1] - v[1]) < r;
}

// Witness point and leg direction of element k into the record.
void leg(int k) {
  double p[2] = {}, q[2] = {};
  element_ends(k, p, q);
  double lx = 0.0, ly = 0.0;
  const double* s = g.side[k].data();
  if (g.vertex_found != 0 && g.indicated[k] == 0 && reaches_vertex(p, q)) {
    if (C_geom_nearpt(s, g.vertex.data(), p, nullptr) == 2) swap2(p, q);
    lx = p[0] - q[0];
    ly = p[1] - q[1];
  } else {
    if (C_geom_nearpt(p, q, s, nullptr) == 2) swap2(p, q);
    lx = p[0] - q[0];
    ly = p[1] - q[1];
    if (g.short_leg[0] != 0 && g.short_leg[1] != 0) {
      if (g.short_dir[1] <= g.short_dir[0]) g.short_dir[1] += qz::dm::kTwoPi;
      const double t = std::tan((g.short_dir[0] + g.short_dir[1]) / 2.0);
      double c[2];
      C_intsc_ptxpt(g.near_end[0].data(), g.near_end[1].data(), c);
      const double* v = g.vertex.data();
      const double k1 = (c[0] - v[0]) + (c[1] - v[1]) * t;
      const double k2 = (g.record[0] - v[0]) + (g.record[1] - v[1]) * t;
      if ((k1 < 0.0) == (k2 < 0.0)) {
        lx = p[0] - v[0];
        ly = p[1] - v[1];
      }
    }
  }
  g.record[3 + 2 * k] = p[0];
  g.record[4 + 2 * k] = p[1];
  g.record[7 + k] = C_func1_atanx(ly, lx);
}

// Steps 11 and 12 of the build: hide the aligned witness line, then each
// witness line that lies on its measured line and ends inside it.
void clean_witness_lines() {
  using namespace qz::dm;
  if (g.alignment == 1 || g.alignment == 2) {
    const ElementPointer w = slot(g.alignment == 1 ? kSlotWitness1 : kSlotWitness2);
    C_mgrpl_sethidb(1, &w);
  }
  g.alignment = 0;
  for (int k = 0; k < 2; ++k) {
    const ElementPointer w = slot(k == 0 ? kSlotWitness1 : kSlotWitness2);
    double L[5] = {}, W[5] = {};
    if (C_mgqry_retrve(&g.element[k], 5, 0, L) != 0 || C_mgqry_retrve(&w, 5, 0, W) != 0) continue;
    const double d = L[0] * W[0] + L[1] * W[1];
    const bool hide = d > 0.0 ? within(d - 1.0) && within(L[2] - W[2]) && L[3] < W[4] && W[4] < L[4]
                              : within(d + 1.0) && within(L[2] + W[2]) && L[3] < -W[4] && -W[4] < L[4];
    if (hide) C_mgrpl_sethidb(1, &w);
  }
}

// Steps 9 to 12: the copied radius, the construction, the clean-up.
void build_tail(int mode, int* status) {
  if (g.copy_radius != 0) {
    g.record[0] = g.record[9] + DMSPC.real(qz::dm::spc::kArcRadiusByte);
    g.record[1] = g.record[10];
  }
  C_fkdm2_makdim(mode, 0, 7, g.record.data(), &g.set, status);
  if (*status == 0) clean_witness_lines();
}

// The build step with the position in record fields 1 and 2. `command`:
// the final dimension (work list kept, alignment and copied radius applied).
void build(int mode, bool command, int* status) {
  leg(0);
  leg(1);
  if (g.record[7] >= g.record[8]) g.record[8] += qz::dm::kTwoPi;
  g.record[2] = (g.record[8] - g.record[7]) * qz::dm::kDegreesPerRadian;
  if (command) C_mgqry_update(1);
  find_vertex();
  if (g.vertex_found != 0) {
    g.record[9] = g.vertex[0];
    g.record[10] = g.vertex[1];
  } else {
    const double a[2] = {g.record[3], g.record[4]}, b[2] = {g.record[5], g.record[6]};
    double m[2];
    C_intsc_ptxpt(a, b, m);
    g.record[9] = m[0];
    g.record[10] = m[1];
  }
  if (command && g.dim_pick.index != 0 && (g.dim_pick_type[0] == 3015 || g.dim_pick_type[0] == 3019) &&
      g.dim_pick_type[1] <= 3) {
    g.alignment = C_fkdm2_jstang2(7, &g.dim_pick, &g.element[0], &g.element[1], &g.record[3], &g.record[5],
                                  g.record.data());
  }
  build_tail(mode, status);
}

enum class Prompt { first, second_or_side, second, second_side, prep, position, build, edit, next, leave };

void take_first(const qz::dm::Pick& p) {
  g.element[0] = p.under;
  g.pick_type[0] = {p.type[0], p.type[1]};
  g.side[0] = {p.pos[0], p.pos[1]};
  C_fkdm1_dmelmbrt(1, &g.element[0]);
}

void take_second(const qz::dm::Pick& p) {
  g.element[1] = p.under;
  g.pick_type[1] = {p.type[0], p.type[1]};
  C_fkdm1_dmelmbrt(1, &g.element[1]);
}

// A pick at the edit prompt of a dimension type 3015 or 3019 with subtype
// 1, 2, 3, 7 or 8: the last dimension rebuilt against it.
bool rebuild_against(const qz::dm::Pick& p) {
  using namespace qz::dm;
  C_fkdm2_dmprim(&g.set);
  g.element[0] = slot(kSlotWitness1);
  g.element[1] = slot(kSlotWitness2);
  g.alignment = C_fkdm2_jstang2(7, &p.item, &g.element[0], &g.element[1], &g.record[3], &g.record[5],
                                g.record.data());
  C_fkdm2_dmprim(&g.set);
  C_meers_setutl(&g.set, 7);
  if (p.type[1] == 7 || p.type[1] == 8) g.copy_radius = 1;
  int status = 1;
  build_tail(9, &status);
  return status == 0;
}

}  // namespace

QZ_EXTERN_C QZ_API int C_fkdm1_dmangl_rb(int event, void* /*data*/, ElementPointer* out) {
  if (!qz::dm::preview_position(event, g.record.data())) return 0;
  const int saved_copy = g.copy_radius, saved_alignment = g.alignment;
  g.copy_radius = 0;
  g.alignment = 0;
  int status = 1;
  build(1, false, &status);
  g.copy_radius = saved_copy;
  g.alignment = saved_alignment;
  return qz::dm::preview_answer(status, g.set, out);
}

QZ_EXTERN_C QZ_API void C_fkdm1_dmangl(int* out) {
  using namespace qz::dm;
  Prompt at = Prompt::first;
  int event = 0;
  auto restart = [&] {
    g.alignment = 0;
    at = Prompt::first;
  };
  restart();
  while (at != Prompt::leave) {
    switch (at) {
      case Prompt::first:
        prompt_with_word(6, dta::kAngleDecimals);
        pick_classes(2);
        C_fkdm1_dmatn(5, &event);
        if (event == 1) {
          const Pick p = read_pick();
          if (p.under_type() == 2) {
            take_first(p);
            at = Prompt::second_or_side;
          }
        } else if (event == 3) {
          C_fkdm1_dmkey2();
        } else {
          at = Prompt::leave;
        }
        break;
      case Prompt::second_or_side:
        g.indicated = {0, 0};
        DLM_msg_pcmsg(89);
        C_fkdm1_dmatn(3, &event);
        if (event == 1) {
          const Pick p = read_pick();
          if (p.under_type() == 2 && p.under.index != g.element[0].index) {
            take_second(p);
            g.side[1] = {p.pos[0], p.pos[1]};
            at = Prompt::prep;
          }
        } else if (event == 2) {
          DLM_attn_ind(g.side[0].data());
          g.indicated[0] = 1;
          at = Prompt::second;
        } else {
          at = Prompt::leave;
        }
        break;
      case Prompt::second:
        DLM_msg_pcmsg(8);
        pick_classes(2);
        C_fkdm1_dmatn(1, &event);
        if (event == 1) {
          const Pick p = read_pick();
          if (p.under_type() == 2) {
            take_second(p);
            at = Prompt::second_side;
          }
        } else {
          at = Prompt::leave;
        }
        break;
      case Prompt::second_side:
        DLM_msg_pcmsg(7);
        C_fkdm1_dmatn(2, &event);
        if (event == 2) {
          DLM_attn_ind(g.side[1].data());
          g.indicated[1] = 1;
          at = Prompt::prep;
        } else {
          at = Prompt::leave;
        }
        break;
      case Prompt::prep:
        if (prepare()) {
          at = Prompt::position;
        } else {
          restart();
        }
        break;
      case Prompt::position: {
        g.copy_radius = 0;
        g.dim_pick = {};
        DLM_msg_pcmsg(9);
        pick_classes(1, 2, 3, 5);
        C_fkdm1_dmatn_rb(3, &C_fkdm1_dmangl_rb, 0, 3, &event);
        if (event == 2) {
          DLM_attn_ind(g.record.data());
          at = Prompt::build;
        } else if (event == 1) {
          const Pick p = read_pick();
          at = Prompt::build;
          if (p.under_type() == 1) {
            g.record[0] = p.pos[0];
            g.record[1] = p.pos[1];
          } else if (is_arc_dimension(p.type)) {
            g.copy_radius = 1;
            g.record[0] = p.pos[0];
            g.record[1] = p.pos[1];
          } else if ((p.type[0] == 3015 || p.type[0] == 3019) && p.type[1] <= 3) {
            g.dim_pick = p.item;
            g.dim_pick_type = {p.type[0], p.type[1]};
            g.record[0] = p.pos[0];
            g.record[1] = p.pos[1];
          } else {
            at = Prompt::prep;
          }
        } else {
          at = Prompt::leave;
        }
        break;
      }
      case Prompt::build: {
        C_fkdm1_dmelmbrt(2, &g.element[0]);
        C_fkdm1_dmelmbrt(2, &g.element[1]);
        int status = 1;
        build(1, true, &status);
        if (status != 0) {
          restart();
        } else {
          at = Prompt::edit;
        }
        break;
      }
      case Prompt::edit:
        DLM_msg_pcmsg(10);
        pick_classes(2, 3, 5, 1);
        C_fkdm1_dmedit(1, &g.set, &event);
        if (event == 0) break;
        reselect_menu_item(7);
        if (event == 1) {
          const Pick p = read_pick();
          if (p.under_type() == 2) {
            take_first(p);
            at = Prompt::second_or_side;
          } else if ((p.type[0] == 3015 || p.type[0] == 3019) &&
                     (p.type[1] == 1 || p.type[1] == 2 || p.type[1] == 3 || p.type[1] == 7 || p.type[1] == 8)) {
            if (!rebuild_against(p)) restart();
          }
        } else {
          at = edit_answer(event, Prompt::first, Prompt::next, Prompt::leave);
          if (at == Prompt::first) restart();  // a new start clears the alignment too
        }
        break;
      case Prompt::next:
        prompt_with_word(6, dta::kAngleDecimals);
        DLM_msg_pcmsg(58);
        pick_classes(2);
        C_fkdm1_dmatn(13, &event);
        if (event == 1) {
          C_mgqry_update(0);
          take_first(read_pick());
          at = Prompt::second_or_side;
        } else if (event == 3) {
          C_fkdm1_dmkey2();
        } else {
          at = follow_on_answer(event, g.set, Prompt::edit, Prompt::leave);
        }
        break;
      case Prompt::leave:
        break;
    }
  }
  C_fkdm1_dmelmbrt(2, &g.element[0]);
  C_fkdm1_dmelmbrt(2, &g.element[1]);
  if (out != nullptr) *out = event;
}
