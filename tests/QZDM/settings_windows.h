// The objects of the settings dialog's windows that the dialogue
// stand-in must know to play the user's presses: the radio groups of
// windows 49 and 50 and the on/off button of the secondary value, as the
// window definitions give them.
#pragma once

#include "qzpop1.h"

namespace qz::test {

inline void declare_settings_windows() {
  pop1::set_radio_group(49, 2, {32, 33, 34, 35, 36, 37, 38, 39});
  pop1::set_radio_group(49, 4, {40, 41, 42, 64});
  pop1::set_radio_group(49, 10, {49, 50, 51, 52});
  pop1::set_radio_group(49, 12, {55, 56, 57});
  pop1::set_radio_group(49, 13, {58, 59, 60});
  pop1::set_radio_group(49, 15, {61, 62, 63});
  pop1::set_radio_group(50, 2, {3, 4, 5, 6, 7, 8, 9, 10});
  pop1::set_radio_group(50, 12, {13, 14, 15, 33});
  pop1::set_check_button(49, 66);
}

}  // namespace qz::test
