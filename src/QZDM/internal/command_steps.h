// The answers the interactive dimension commands (angle, curve, chamfer,
// radius and diameter) give alike once a prompt's wait has returned: the
// edit menu's choices other than a pick, the follow-on prompt's choices
// other than a pick, a position prompt's indicated or keyed answer, the
// dimension menu shown again with the command's item, and a preview
// callback's answer to its build. Each command keeps its own prompts,
// messages, pick classes and masks; these pieces only decide where its
// dialogue goes next. `Prompt` is the command's own enumeration of its
// prompts.
//
// Workload: one call per user action; all inline.
#pragma once

#include "QZDM/internal/pick.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qztypes.h"
#include "qzvmi1.h"

namespace qz::dm {

// The dimension menu (menu 1) shown again with item `item` of its first
// column selected, after an edit menu took its place.
inline void reselect_menu_item(int item) {
  DLM_menu_setid(1);
  DLM_menu_change(1, 1, item);
}

// The edit menu's answer other than a pick: event 5 starts the command
// again at `first`, 6 ends it (`leave`), any other (4 among them) goes on
// to the follow-on prompt `next`.
template <class Prompt>
Prompt edit_answer(int event, Prompt first, Prompt next, Prompt leave) {
  if (event == 5) return first;
  if (event == 6) return leave;
  return next;
}

// The follow-on prompt's answer other than a pick (and other than the
// command's own keyed events): a confirm (event 4) shows the work list of
// the last dimension again and returns to the edit menu `edit`; anything
// else clears the work list and ends the command (`leave`).
template <class Prompt>
Prompt follow_on_answer(int event, const ElementPointer& last, Prompt edit, Prompt leave) {
  if (event == 4) {
    show_work_list(last);
    return edit;
  }
  C_mgqry_update(0);
  return leave;
}

// A position prompt's answer other than a pick (and other than the
// command's own events): an indicated position (event 2) is read into xy
// and goes on to the build `build`; a keyed value (event 3) is taken by the
// length key-in (C_fkdm1_dmkey1) and the prompt `again` is asked once more;
// anything else ends the command (`leave`).
template <class Prompt>
Prompt position_answer(int event, double* xy, Prompt again, Prompt build, Prompt leave) {
  if (event == 2) {
    DLM_attn_ind(xy);
    return build;
  }
  if (event == 3) {
    C_fkdm1_dmkey1();
    return again;
  }
  return leave;
}

// A preview callback's answer to the status of its build: 10000 when the
// model is full (100), 0 for any other failure, else 1 with the dimension
// built handed out through `out` (when given).
inline int preview_answer(int status, const ElementPointer& built, ElementPointer* out) {
  if (status == 100) return 10000;
  if (status != 0) return 0;
  if (out != nullptr) *out = built;
  return 1;
}

}  // namespace qz::dm
