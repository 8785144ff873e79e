// Counting stand-in for the menu-bar group and overlay indicators.
#include "qzut3_mnbar.h"

namespace {
int g_refreshes = 0;
int g_overlay_refreshes = 0;
}

extern "C" void C_mnbar_setgpbar(void) { ++g_refreshes; }
extern "C" void C_mnbar_chkovly(void) { ++g_overlay_refreshes; }

namespace qz::ut3 {
int group_bar_refreshes() { return g_refreshes; }
int overlay_bar_refreshes() { return g_overlay_refreshes; }
void reset_menu_bar() {
  g_refreshes = 0;
  g_overlay_refreshes = 0;
}
}  // namespace qz::ut3
