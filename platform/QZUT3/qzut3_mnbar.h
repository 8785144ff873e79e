// Stand-in for the menu-bar indicators of the host's third utility library:
// the indicator of the current group and the overlay indicator. Calls are
// counted for tests.
#pragma once

extern "C" {
// Refreshes the menu bar's indicator of the current group.
void C_mnbar_setgpbar(void);
// Refreshes the menu bar's overlay indicator (from the overlay state the
// overlay library keeps in FKOVY2).
void C_mnbar_chkovly(void);
}

namespace qz::ut3 {
// Number of C_mnbar_setgpbar calls since the last reset.
int group_bar_refreshes();
// Number of C_mnbar_chkovly calls since the last reset.
int overlay_bar_refreshes();
void reset_menu_bar();
}  // namespace qz::ut3
