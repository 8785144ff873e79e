// Stand-in for the display helpers of the host's utility library QZUT3
// (highlighting, compound-element display, hidden-line images, window
// clearing, temporary-list display). Each call is recorded in the shared
// display log of qzssr.h; nothing is drawn.
//
// Workload: a handful of calls per test.
#pragma once

#include "qztypes.h"

extern "C" {
// Shows the element normal (mode 1), highlighted (2) or in another display
// mode (3, 4) on the screen. Recorded.
void C_disp_bright(int mode, const ElementPointer* element);
// Highlights (mode 1) a compound element as a whole. Recorded.
void C_disp_compbr(int mode, const ElementPointer* element);
// Erases (mode 0) or draws (1) the element's hidden-line image. Recorded.
void C_disp_shdupelm(int mode, const ElementPointer* element, int flag);
// Clears the drawing windows. Recorded.
void C_disp_clrwdw(void);
// Erases (-1) or redraws (0) the elements of the temporary list. Recorded.
void C_disp_ssrtmp(int mode);
}

extern "C" {
// Reports a failed window-manager operation of `kind` (0 page activation,
// 1 window change, 7 page creation, ...) with its error code. Recorded.
void C_errut_mwherrut(int kind, int flag, int code);
// Reports that a pop-up window could not be opened. Recorded as
// "C_errut_pop_errut".
void C_errut_pop_errut(void);
}
