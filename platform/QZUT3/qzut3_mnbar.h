// Stand-in for the menu-bar indicators of the host's third utility library:
// the indicator of the current group, the overlay indicator and the
// indicator of the active member's drawing. Calls are counted for tests;
// the last is also recorded in the display log of qzssr.h.
#pragma once

extern "C" {
// Refreshes the menu bar's indicator of the current group.
void C_mnbar_setgpbar(void);
// Refreshes the menu bar's overlay indicator (from the overlay state the
// overlay library keeps in FKOVY2).
void C_mnbar_chkovly(void);
// Refreshes the menu bar's indicator of the active member's drawing (the
// origin of what the editing functions work on).
void C_mnbar_chkorgn(void);
}

namespace qz::ut3 {
// Number of C_mnbar_setgpbar calls since the last reset.
int group_bar_refreshes();
// Number of C_mnbar_chkovly calls since the last reset.
int overlay_bar_refreshes();
// Number of C_mnbar_chkorgn calls since the last reset.
int origin_bar_refreshes();
void reset_menu_bar();
}  // namespace qz::ut3
