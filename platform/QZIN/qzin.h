// Stand-in for the host's initialisation library QZIN: the symbol set-up
// that the header compaction runs once the header indices have moved, the
// creation of a drawing's grid element, and the parameter reset.
//
// C_init1_intsym(mode) reads the symbol table element of the current model
// (model-header type 3004, found through the model interface) and sets the
// symbol state of SYDTA from it: word 16 its header index (0 when the model
// has none), word 17 its record length, word 1 the number of entries (one
// per four payload words). Every call is recorded.
//
// Workload: once per drawing save or load.
#pragma once

#include <vector>

#include "qztypes.h"

extern "C" {
// Creates the grid element (type qz::vmi1::kGridType, 90 zero payload words,
// held by no view) in the current model. *status 0 with the element, else
// the store's status (100 no room; index 0).
void C_init1_grdint(ElementPointer* grid, int* status);
// Sets up the symbol state of the current model. Result 0, or 1 when the
// model has no symbol table (the SYDTA words are then 0).
int C_init1_intsym(int mode);
// Parameter reset of kind `mode` (2 the display parameters after a full
// redisplay, 5 the drawing parameters). The parameters themselves belong
// to the host; the stand-in records the call in the display log of qzssr.h
// ("C_qzprst mode") and writes status 0 (a null status is skipped).
void C_qzprst(int mode, int* status);
}

namespace qz::in {
// The modes of the C_init1_intsym calls since the last reset.
std::vector<int> intsym_calls();
void reset();
}  // namespace qz::in

// ---- symbol flags ----
extern "C" {
// Count of symbols loaded from the system symbol file, and the symbol-file
// flag; 0 each unless a test sets another (qz::outside::set_answer).
int C_init1_gtsymcnt(void);
int C_init1_gtqzsifg(void);
}

// ---- parameter reset of a new drawing ----
extern "C" {
// Resets the host's drawing parameters for the drawing just started or
// called (mode 0 in every caller). Recorded as "C_init1_rstprm mode";
// result 0 unless a test sets another.
int C_init1_rstprm(int mode);
}

// ---- filing stamp flags ----
extern "C" {
// Mode 2 asks whether the filing keeps the previous update time and date
// (flgfldat) or the previous updater's user ID (flgfluid): non-zero keeps
// them. Recording stand-ins: 0 unless a test sets another answer
// (qz::outside::set_answer("C_init1_flgfldat", n)).
int C_init1_flgfldat(int mode);
int C_init1_flgfluid(int mode);
}
