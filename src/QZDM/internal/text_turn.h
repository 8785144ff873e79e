// The half turn of a dimension text, shared by the text command of one
// dimension and the group text command: the text turns by 180 degrees, and
// a text justified at one end of its line (codes 4 and 0) may change ends
// so that it keeps standing where it stood.
//
// Workload: one parameter read and write per turned text; inline.
#pragma once

#include <cstddef>

#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzut1.h"

namespace qz::dm {

// The dimensions of type 3015 whose text is never turned: subtype 12 and
// the 3021 dimensions of subtypes 25, 26, 7 and 8.
inline bool text_stays_unturned(const ElementPointer& set, int subtype) {
  if (subtype == 12) return true;
  if (subtype != 25 && subtype != 26 && subtype != 7 && subtype != 8) return false;
  return C_utdim_gt5dimgt(&set) == 3021;
}

// Turns the text of the dimension in the slots (slot 4) by half a turn;
// with `swap_ends` justification 4 becomes 0 and 0 becomes 4. The image is
// erased before and drawn after the write. Nothing for a missing text or
// one whose parameters cannot be read.
inline void half_turn_text(bool swap_ends) {
  constexpr int kHalfTurn = 1800, kFullTurn = 3600;      // tenths of a degree
  constexpr std::size_t kAngle = 0, kJustification = 5;  // TextParameters::ints
  const ElementPointer text = slot(kSlotText);
  if (text.index == 0 || !live(text)) return;
  TextParameters p{};
  int kind[2] = {0, 0}, status = 1;
  if (C_cptxt_brktxt(2, &text, kind, nullptr, &p, nullptr, nullptr, &status) != 0) return;
  int angle = p.ints[kAngle] + kHalfTurn;
  if (angle >= kFullTurn) angle -= kFullTurn;
  p.ints[kAngle] = angle;
  if (swap_ends) {
    if (p.ints[kJustification] == 4) {
      p.ints[kJustification] = 0;
    } else if (p.ints[kJustification] == 0) {
      p.ints[kJustification] = 4;
    }
  }
  C_fkdm2_dmssr1(&text);
  C_cptxt_modtxt(2, &text, nullptr, nullptr, &p, 0, nullptr, &status);
  C_fkdm2_dmssr0(&text);
}

}  // namespace qz::dm
