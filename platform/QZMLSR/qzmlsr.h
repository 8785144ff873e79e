// Stand-in for the host's model display service QZMLSR: redraws a whole
// model in the drawing windows. Nothing is drawn; each call is recorded in
// the shared display log of qzssr.h.
//
// Workload: a handful of calls per test.
#pragma once

extern "C" {
// Redraws model `model` (mode 1 a plain redraw; other modes are the
// callers'). Recorded as "SSR_mlsr_ModelExpose model mode"; result 0.
int SSR_mlsr_ModelExpose(int model, int mode);
}

extern "C" {
// Exposes the window known to the display by `expose` (the record's word
// 75) again, mode 1 a plain expose. Recorded as "SSR_mlsr_MakeExpose expose
// mode"; result 0.
int SSR_mlsr_MakeExpose(int expose, int mode);
}
