// Changes a text element or a leader note: its geometry (the leader legs
// follow), its parameters, its text, or its text and code set, and rewrites
// the text record.
//
// Which text a leader measures: the new one where the text changes (modes
// 0, 3, 4), the stored one, trimmed, where it does not (modes 1 and 2).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "cptxt_internal.h"
#include "qz_geom2d.h"
#include "qz_tolerance.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

using namespace qz::cptxt;

namespace {

// Adds one new member to the note at 0-based member position `at`, so
// that the legs keep the order in which a note is made (first leg, second
// leg, text); status 0 or 100.
int add_member(const ElementPointer& note, const ElementPointer& m, int at) {
  ElementPointer list[2] = {m, {note.model, 0}};
  int st = 0;
  C_merpl_addmem(&note, 1, at, list, &st);
  return st == 0 ? 0 : QZ_STORE_FULL;
}

void change_text(int mode, const ElementPointer* element, int* kind, const double* geometry,
                 TextParameters* parameters, int length, char* text, int& st) {
  if (element == nullptr || element->index == 0) {
    st = 3;
    return;
  }
  if (element->model != MD.active() || C_parts_modelm(element) == 0 || C_mltmi_micrnt(MD.active()) != 0) {
    st = 8;
    return;
  }
  if (mode < 0 || mode > 4) {
    st = 1;
    return;
  }
  int k[2] = {0, 0};
  int count = 0;
  ElementPointer members[2] = {};
  ElementPointer t{};
  int split = 1;
  C_cptxt_spttxt(element, k, &count, members, &t, &split);
  if (split != 0) {
    st = 3;
    return;
  }
  if (kind != nullptr) {
    kind[0] = k[0];
    kind[1] = k[1];
  }
  const bool is_text = k[0] == kText;
  const int sub = is_text ? 0 : k[1];
  const bool has_text = t.index != 0;
  const bool new_params = mode == 0 || mode == 2;
  const bool new_text = mode == 0 || mode == 3 || mode == 4;
  const bool wants_geometry = mode <= 1 || ((sub == 1 || sub == 4) && !is_text);
  const bool writes = mode != 1 || has_text;
  if ((new_params && parameters == nullptr) || (wants_geometry && geometry == nullptr)) {
    st = 1;
    return;
  }
  if (writes && !has_text) {
    st = 3;
    return;
  }

  // The text as it will be written: record, parameters, bytes.
  TextRecord r;
  if (has_text && !read_text(t, r)) {
    st = 3;
    return;
  }
  TextParameters p = new_params ? *parameters : r.parameters;
  char blank[1] = {' '};
  const char* bytes = r.bytes.data();
  int n = r.subtype == kVertical ? std::max(0, r.length - r.padding) : r.length;  // rewrite keeps the bytes
  int measured = has_text ? trimmed_length(r) : 0;                                // what a leader measures
  if (new_text) {
    if (!is_text && sub == 3) length = std::min(length, (KANJI.word(8) == 0 || KANJI.word(8) == 3) ? 2 : 4);
    if (length < 1 || text == nullptr) {
      bytes = blank;
      n = 1;
    } else {
      bytes = text;
      n = length;
    }
    measured = n;
  }
  // A double-byte text that a save and a load would change is not written.
  if (new_text && has_text && !survives_common_code(mode == 4 ? KANJI.word(8) : r.subtype, bytes, n)) {
    st = 1;
    return;
  }
  double position[2] = {r.position[0], r.position[1]};

  if (wants_geometry) {
    const double* g = geometry;
    if (is_text) {
      position[0] = g[0];
      position[1] = g[1];
    } else if (sub == 1) {
      if (count == 0) {
        st = 3;
        return;
      }
      if (rewrite_line(members[0], &g[0], &g[2]) != 0) {
        st = 5;
        return;
      }
      if (has_text) {
        double bend[2] = {g[2], g[3]};
        double tp[2] = {g[4], g[5]};
        if (qz::geom::coincident(qz::geom::load2(tp), qz::geom::load2(bend)) && count >= 2) {
          double a[2], b[2];
          if (line_ends(members[1], a, b)) {
            double* nearer = C_geom_nearpt(a, b, bend, nullptr) == 2 ? b : a;
            nearer[0] = bend[0];
            nearer[1] = bend[1];
            const double lo = std::min(a[0], b[0]), hi = std::max(a[0], b[0]);
            if (tp[0] < lo || tp[0] > hi) tp[0] += 2.0 * (bend[0] - tp[0]);
          }
        }
        // Mode 0 with a leader style other than 0 does not run the leg under
        // the text: one cell is enough to place it. A stored text that trims
        // to nothing measures no cell: the leader then fails and the note
        // loses its second leg.
        int cells = measured;
        const char* what = bytes;
        if (mode == 0 && p.ints[6] != 0) cells = 1;
        if (!new_text) what = r.bytes.data();
        double leg_end[2];
        int ls = 1;
        C_cptxt_leader(bend, tp, &p, cells, what, leg_end, &ls);
        if (ls != 0) {
          if (count >= 2) {
            int ds = 0;
            C_meers_delmem(element, &members[1], &ds);
            C_mgers_erasee(&members[1], &ds);
          }
        } else if (count >= 2) {
          if (rewrite_line(members[1], bend, leg_end) != 0) {
            st = 5;
            return;
          }
        } else {
          ElementPointer second{};
          const int s2 = store_line(bend, leg_end, 11, 1, 0, second);
          if (s2 != 0) {
            st = s2;
            return;
          }
          if (add_member(*element, second, 1) != 0) {
            st = QZ_STORE_FULL;
            return;
          }
        }
        position[0] = g[4];
        position[1] = g[5];
      }
    } else if (sub == 2 || sub == 3) {
      if (count == 0) {
        st = 3;
        return;
      }
      C_mgrpl_replce(&members[0], sub == 2 ? 3 : 2, 0, g);
      position[0] = g[0];
      position[1] = g[1];
    } else if (sub == 4) {
      const double* s = &g[0];
      const double* e = &g[2];
      double pos[2] = {g[4], g[5]};
      if (!qz::geom::within(pos[0], s[0], e[0])) {
        st = 5;
        return;
      }
      const char* what = new_text ? bytes : r.bytes.data();
      int cells = measured;
      if (cells < 1) {
        what = blank;
        cells = 1;
      }
      const double reals[4] = {p.reals[0], p.reals[1], p.reals[2], p.reals[3]};
      double gs[2], ge[2];
      int sf = 2, ef = 2;
      C_cptxt_textln(s, pos, e, reals, cells, what, gs, ge, &sf, &ef);
      if (sf != 0 || ef != 0) {
        st = 5;
        return;
      }
      // The legs in order; a lone leg of subtype 10 is the second one.
      ElementPointer first{}, second{};
      if (count >= 2) {
        first = members[0];
        second = members[1];
      } else if (count == 1) {
        (C_mgqry_getsgt(&members[0]) == 10 ? second : first) = members[0];
      }
      const double* ends[2][2] = {{s, gs}, {ge, e}};
      ElementPointer* legs[2] = {&first, &second};
      // As in making, the first leg vanishes when the gap begins at the
      // start: an existing one then leaves the note, a missing one stays
      // missing. The second leg must be there.
      const bool first_vanishes = !line_possible(s, gs);
      for (int i = 0; i < 2; ++i) {
        if (i == 0 && first_vanishes) continue;
        if (legs[i]->index != 0) {
          if (rewrite_line(*legs[i], ends[i][0], ends[i][1]) != 0) {
            st = 5;
            return;
          }
          continue;
        }
        ElementPointer leg{};
        const int sl = store_line(ends[i][0], ends[i][1], i == 0 ? 9 : 10, 0, 0, leg);
        if (sl != 0) {
          st = sl;
          return;
        }
        // The second leg follows the first where the note has one.
        if (add_member(*element, leg, i == 1 && first.index != 0 ? 1 : 0) != 0) {
          st = QZ_STORE_FULL;
          return;
        }
        *legs[i] = leg;
      }
      if (first_vanishes && first.index != 0) {
        int ds = 0;
        C_meers_delmem(element, &first, &ds);
        C_mgers_erasee(&first, &ds);
      }
      if (has_text) {
        p.ints[0] = direction_tenths(s, e);
        p.ints[5] = 1;
      }
      position[0] = pos[0];
      position[1] = pos[1];
    }
  }
  if (!writes) {
    st = 0;
    return;
  }

  if (mode == 4) {
    std::int32_t values[QZ_HEADER_VALUES] = {};
    int words = 0;
    if (C_mgqry_retrvh(&t, values, &words) == 0) {
      values[1] = KANJI.word(8);
      C_mgrpl_replch(&t, values);
    }
  }
  int ws = 0;
  C_merpl_puttxt(2, position, &p, n, bytes, &t, &ws);
  if (ws != 0) {
    st = ws == QZ_STORE_FULL ? QZ_STORE_FULL : 3;
    return;
  }
  if (new_params) *parameters = p;
  st = 0;
  if (C_mgqry_getsgt(&t) == kVertical && n % 4 != 0) C_cptxt_putvtmax(&t, 4 - n % 4);
}

}  // namespace

QZ_EXTERN_C QZ_API int C_cptxt_modtxt(int mode, const ElementPointer* element, int* kind, const double* geometry,
                                      TextParameters* parameters, int length, char* text, int* status) {
  int st = 0;
  change_text(mode, element, kind, geometry, parameters, length, text, st);
  if (status != nullptr) *status = st;
  return st;
}
