// What the two dimensioning waits share: the room check before a wait and
// the mask of a wait on a full model.
#pragma once

#include "qzvmi1.h"

namespace qz::dm {

// Admits only a menu selection or the end of the function.
inline constexpr int kFullMask = 0x200000;

// True when the current model cannot take 9 more elements with 127 data
// words.
inline bool model_full() {
  int full = 0;
  C_mgqry_mfulck(9, 127, &full);
  return full != 0;
}

}  // namespace qz::dm
