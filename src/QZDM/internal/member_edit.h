// Removal of one member of the dimension in hand that respects the
// rubber band: while a preview is armed (DMDTA word 114) or in user-exit
// mode the member leaves the set and the model without screen output;
// otherwise its image is erased too (C_fkdm1_dmdelm). And the hide-or-show
// switch of one member.
//
// Workload: a few removals per move, re-fit or leader change.
#pragma once

#include <cstddef>

#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut3.h"
#include "qzvmi2.h"

namespace qz::dm {

// True when the screen may be changed: no preview and no user exit.
inline bool screen_output() { return DMDTA.word(dta::kRubberBandWait) == 0 && IUEQZ.word(0) == 0; }

// Removes the member of slot k from the set and the model and empties the
// slot (both words 0); an empty or dead slot is only emptied.
inline void remove_member(const ElementPointer* set, std::size_t k) {
  ElementPointer e = slot(k);
  if (screen_output()) {
    C_fkdm1_dmdelm(set, &e);
  } else if (e.index != 0 && live(e)) {
    int status = 0;
    C_meers_delmem(set, &e, &status);
    C_mgers_erasee(&e, &status);
  }
  set_slot(k, ElementPointer{0, 0});
}

// Shows and draws a hidden member; erases and hides a shown one (its
// display duplicates cleared).
inline void toggle_hidden(const ElementPointer& e) {
  if (C_mgqry_gethidb(&e) == 1) {
    C_mgrpl_sethidb(0, &e);
    C_fkdm2_dmssr0(&e);
  } else {
    C_fkdm2_dmssr1(&e);
    C_mgrpl_sethidb(1, &e);
    C_disp_shdupelm(0, &e, 0);
  }
}

}  // namespace qz::dm
