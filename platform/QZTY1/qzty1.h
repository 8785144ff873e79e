// Stand-in for the host's colour panel and area-fill pattern library: the
// pattern names of the installation, and the colour panel. A pattern element
// (type 2110) keeps its 16-byte name in payload words 0 to 3; the
// installation knows a list of names, which tests fill.
//
// The colour panel is a window of its own in which the user picks a colour.
// Readings fixed here: the panel shows the colour in COLR word 0 when it is
// opened or refreshed; its critical section, while enabled, lets a pick in
// the panel count as a chosen colour; C_col_PanelDriver(1) handles one event
// of the panel and answers the next scripted answer (a colour 1 or more
// chosen, 0 nothing chosen, -1 the user closed the panel, which the panel
// then is), 0 when none is left or the panel is not open.
//
// Workload: a handful of names and panel events; lookups are linear.
#pragma once

#include <string>
#include <vector>

#include "qztypes.h"

extern "C" {
// The 16-byte pattern name of a pattern element (payload words 0 to 3).
// Result 0, 1 when the element is dead or its payload is shorter than 4
// words (name zeroed).
int C_arf_getpname(const ElementPointer* element, char* name);
// 0 when the 16-byte name is a pattern of the installation, 1 otherwise.
int C_arf_chknpat(const char* name);

// ---- colour panel; each returns 0 ----
int C_col_PanelOpen(void);   // opens the panel (showing COLR word 0)
int C_col_PanelClose(void);  // closes it
int C_col_PanelFlush(void);  // refreshes it (showing COLR word 0 again)
int C_col_PanelCrtclEnabled(int enabled);  // enables (1) or disables (0) its critical section
// One event of the panel (mode 1): the next scripted answer, see above.
int C_col_PanelDriver(int mode);
}

namespace qz::arf {
// Makes a 16-byte name (blank-padded from `name`) known to the installation.
void add_pattern(const char* name);
// Forgets every pattern name.
void reset();
}  // namespace qz::arf

namespace qz::col {
// The panel's pop-up window: open while the panel is, its events are the
// pop-up events of this window.
inline constexpr int kWindow = 55;
// What the colour panel went through since the last reset.
struct Panel {
  bool open = false;      // the panel is open
  bool critical = false;  // its critical section is enabled
  int shown = 0;          // COLR word 0 at the last open or refresh
  std::vector<std::string> calls;  // "open", "close", "flush", "critical 0|1", "driver <answer>"
};
const Panel& panel();
// The answers of the next C_col_PanelDriver calls, in order.
void script(std::vector<int> answers);
// Closes the panel (and its window) and forgets calls and answers.
void reset();
}  // namespace qz::col
