// Counting stand-in for the menu-bar group indicator.
#include "qzut3_mnbar.h"

namespace {
int g_refreshes = 0;
}

extern "C" void C_mnbar_setgpbar(void) { ++g_refreshes; }

namespace qz::ut3 {
int group_bar_refreshes() { return g_refreshes; }
void reset_menu_bar() { g_refreshes = 0; }
}  // namespace qz::ut3
