// Stand-in for the host's window-queue service: opens the drawing windows of
// a drawing from a list of queue entries. The listed windows become the
// drawing's new window queue of the drawing-window manager stand-in (QZDWM)
// and each detail page they list gets a page, so that a page reopened this
// way can be made active again. Every call is recorded, in the display log
// and with its entries, and a test can make the next call refuse.
//
// Workload: one call per screen restore, at most a few windows.
#pragma once

#include <vector>

#include "qztypes.h"

extern "C" {
// Opens `count` windows of drawing `model` from entries[0 .. count - 1] (0
// to qz::dwm::kQueueMax). Recorded as "C_queue_openwdw model count". 0
// opened; 1 for a count outside that range or null entries with a count
// above 0 (nothing changed); the code a test armed (nothing changed).
int C_queue_openwdw(int model, int count, const WindowQueueEntry* entries);
}

namespace qz::fl1 {
// One call of C_queue_openwdw.
struct OpenCall {
  int model = 0;
  std::vector<WindowQueueEntry> entries;
  int result = 0;
};
const std::vector<OpenCall>& open_calls();
// The next call answers `code` (non-zero) and opens nothing.
void refuse_next(int code);
void reset();
}  // namespace qz::fl1

// ---- plot definition check ----
extern "C" {
// 1 when the current model's plot definition needs the newer drawing format
// (mode 2 asks that); 0 unless a test sets another.
int C_fkpl1_xmpldfc(int mode);
}
