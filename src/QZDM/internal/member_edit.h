// Removal of one member of the dimension in hand that respects the
// rubber band: while a preview is armed (DMDTA word 114) or in user-exit
// mode the member leaves the set and the model without screen output;
// otherwise its image is erased too (C_fkdm1_dmdelm). And the hide-or-show
// switch of one member, and its image taken off and drawn again around a
// rewrite. Also the reads of a member's line record and ends and the round
// trip of a text's parameters through DMSPC words 0-13 that the move and the
// leader change edit with.
//
// Workload: a few removals per move, re-fit or leader change.
#pragma once

#include <array>
#include <cstddef>

#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzut3.h"
#include "qzvmi1.h"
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

// The image of a member (a text around the rewrite of its position or
// parameters) taken off the screen, and drawn again, when the screen may be
// changed.
inline void text_off(const ElementPointer& e) {
  if (screen_output()) C_fkdm2_dmssr1(&e);
}
inline void text_on(const ElementPointer& e) {
  if (screen_output()) C_fkdm2_dmssr0(&e);
}

// The first five doubles of a member (a line's unit normal, distance and
// parameter range; an arc's centre, radius and angles); zeros where they
// cannot be read.
inline std::array<double, 5> member_reals(const ElementPointer& e) {
  std::array<double, 5> r{};
  C_mgqry_retrve(&e, 5, 0, r.data());
  return r;
}

// The start and end point of a member (C_fkdm1_dmendp); zeros for one
// without ends.
struct MemberEnds {
  std::array<double, 2> start{};  // the start point
  std::array<double, 2> end{};    // the end point
};
inline MemberEnds member_ends(const ElementPointer& e) {
  MemberEnds r;
  C_fkdm1_dmendp(&e, r.start.data(), r.end.data());
  return r;
}

// Reads the parameters of a text into DMSPC words 0-13; the status of the
// read (the words are left as they were when it fails).
inline int load_text_parameters(const ElementPointer& text) {
  TextParameters p{};
  int kind[2] = {0, 0};
  int st = 0;
  C_cptxt_brktxt(2, &text, kind, nullptr, &p, nullptr, nullptr, &st);
  if (st == 0) set_text_parameters(p);
  return st;
}

// Writes DMSPC words 0-13 back as the parameters of a text; the status of
// the write.
inline int store_text_parameters(const ElementPointer& text) {
  TextParameters p = text_parameters();
  int st = 0;
  C_cptxt_modtxt(2, &text, nullptr, nullptr, &p, 0, nullptr, &st);
  return st;
}

}  // namespace qz::dm
