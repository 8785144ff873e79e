// What the creation commands share about a user's pick and their prompts:
// the pick as C_fkdm2_seldet reads it, the element under it and that
// element's type, the prompt shown with a DMDTA word, the classes a pick
// may find, the position of a preview event and the work list shown again.
//
// Workload: one read per user action; all inline.
#pragma once

#include <cstdint>

#include "QZDM/internal/dm_members.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qztypes.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::dm {

// One pick of the last event 1.
struct Pick {
  ElementPointer item{};   // the picked item (a set, for a member of a set)
  int type[2] = {0, 0};    // the item's type and subtype
  ElementPointer under{};  // the element under the pick
  int under_class = 0;     // the fourth value of the pick service
  double pos[2] = {0.0, 0.0};  // the position C_fkdm2_seldet gives
  // Type of the element under the pick (0 when none lies there).
  int under_type() const { return C_mgqry_getgt(&under); }
};

inline Pick read_pick() {
  Pick p;
  C_fkdm2_seldet(&p.item, p.type, &p.under, &p.under_class, p.pos);
  return p;
}

// Message n shown with the value of DMDTA word `word`.
inline void prompt_with_word(int n, std::size_t word) {
  std::int32_t v = DMDTA.word(word);
  DLM_msg_pcmsgi(n, 1, &v);
}

// The classes a pick may find, in order; the others 0.
inline void pick_classes(int c1, int c2 = 0, int c3 = 0, int c4 = 0, int c5 = 0) {
  C_mgoper_sttrvs(c1, c2, c3, c4, c5, 0, 0, 0, 0);
}

// A picked dimension of an angle or arc-length dimension (its radius then
// lies at DMSPC byte 280).
inline bool is_arc_dimension(const int* type) {
  return is_dimension_type(type[0]) && (type[1] == 7 || type[1] == 8);
}

// The position of a preview callback's event: 2 the cursor (DLM_attn_ind),
// 1 a picked point element's first two data doubles. False for any other
// event or pick (the callback then answers 0); xy untouched then.
inline bool preview_position(int event, double* xy) {
  if (event == 2) {
    DLM_attn_ind(xy);
    return true;
  }
  if (event != 1) return false;
  ElementPointer e{}, under{};
  std::int32_t type[2] = {0, 0}, fourth = 0;
  double at[2];
  if (DLM_attn_select(&e, type, &under, &fourth, at) != 0 || type[0] != 1) return false;
  double p[2];
  if (C_mgqry_retrve(&e, 2, 0, p) != 0) return false;
  xy[0] = p[0];
  xy[1] = p[1];
  return true;
}

// Confirm at a follow-on prompt: every element of the work list of the
// dimension's model shown again.
inline void show_work_list(const ElementPointer& dimension) {
  const ElementPointer all{dimension.model, 0};
  C_mgrpl_sho(1, &all);
}

}  // namespace qz::dm
