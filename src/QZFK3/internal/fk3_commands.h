// What the interactive commands of the corner and offset functions of QZFK3
// share: the events a wait of the dialogue manager returns, as the commands
// dispatch on them; the bit the corner commands add to the mask of every
// wait; and the scale of the active view, by which they turn a keyed length
// into a model length. Hidden in the shared library like the rest of
// internal/.
//
// Workload: constants and one query of the view per use of a command.
#pragma once

#include "qzvmi1.h"

namespace qz::fk3 {

namespace event {
inline constexpr int kPick = 1;      // an element picked
inline constexpr int kPosition = 2;  // a position indicated
inline constexpr int kKeyIn = 3;     // a value keyed in
inline constexpr int kConfirm = 4;   // a confirm
inline constexpr int kMenu = 5;      // a menu item chosen
inline constexpr int kEnd = 6;       // the end of the command
// Added to the event bits of a wait mask by the corner commands.
inline constexpr int kWaitBit = 0x1000000;
}  // namespace event

// The scale of the active view's axis record (1 where the view keeps the
// default record).
inline double view_scale() {
  int axis_number = 0;
  double axis[5] = {0.0, 0.0, 1.0, 0.0, 1.0};
  C_meqry_getax(&axis_number, axis);
  return axis[4];
}

}  // namespace qz::fk3
