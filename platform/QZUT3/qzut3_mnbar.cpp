// Counting stand-in for the menu-bar group and overlay indicators.
#include "qzut3_mnbar.h"

#include "qzssr.h"

namespace {
// Counts indicator refreshes in three separate process-wide counters, which run until
// reset_menu_bar zeroes them together. Only the origin refresh also leaves an entry in the display
// log, where its order among other recorded calls can be seen.
int g_refreshes = 0;
int g_overlay_refreshes = 0;
int g_origin_refreshes = 0;
}

extern "C" void C_mnbar_setgpbar(void) { ++g_refreshes; }
extern "C" void C_mnbar_chkovly(void) { ++g_overlay_refreshes; }
extern "C" void C_mnbar_chkorgn(void) {
  ++g_origin_refreshes;
  qz::display::record("C_mnbar_chkorgn", std::initializer_list<long long>{}, nullptr);
}

namespace qz::ut3 {
int group_bar_refreshes() { return g_refreshes; }
int overlay_bar_refreshes() { return g_overlay_refreshes; }
int origin_bar_refreshes() { return g_origin_refreshes; }
void reset_menu_bar() {
  g_refreshes = 0;
  g_overlay_refreshes = 0;
  g_origin_refreshes = 0;
}
}  // namespace qz::ut3
