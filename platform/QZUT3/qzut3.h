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
// Mode 1: draws the compound element normally again (its highlight taken
// off). Recorded.
void C_disp_compbr(int mode, const ElementPointer* element);
// Erases (mode 0) or draws (1) the element's hidden-line image. Recorded.
void C_disp_shdupelm(int mode, const ElementPointer* element, int flag);
// Clears the drawing windows. Recorded.
void C_disp_clrwdw(void);
// Erases (-1) or redraws (0) the elements of the temporary list. Recorded.
void C_disp_ssrtmp(int mode);
}

extern "C" {
// Converts a text between its single-byte form and the two-byte cell form of
// the dimension texts, in place: a cell is two bytes, and a cell whose first
// byte is 0 holds a single-byte character in its second byte (the form that
// SSR_ssr_TextXY mode 2 counts as one cell). *length is the byte length in
// and out.
//   mode 0 widens: every byte c becomes the cell (0, c); the text must have
//     room for twice its length.
//   mode 1 narrows: every cell (0, c) becomes c; a cell whose first byte is
//     not 0 (a double-byte character) and a lone last byte stay as they are.
//   mode 2 widens a mark (a short single-byte text, such as a frame or a
//     sign) as mode 0 does.
// Modes 0 and 1 are exact inverses on texts of single-byte characters.
// Result 0; 1 for another mode, a null argument or a negative length
// (nothing changed).
int C_func1_kjchng(int mode, char* text, int* length);
}

extern "C" {
// Reports a failed window-manager operation of `kind` (0 page activation,
// 1 window change, 7 page creation, ...) with its error code. Recorded.
void C_errut_mwherrut(int kind, int flag, int code);
// Reports that a pop-up window could not be opened. Recorded as
// "C_errut_pop_errut".
void C_errut_pop_errut(void);
// Reports the result `code` of a drawing operation (kind 0 call, 3 filing)
// on the drawing volume, group, user, name; a and the two style codes b, c
// are passed on. Recorded as "C_errut_dwgio_errut kind a b c volume code";
// the texts are not recorded.
void C_errut_dwgio_errut(int kind, int a, int b, int c, int volume, const char* group, const char* user,
                         const char* name, int code);
}

// ---- warning queue ----
extern "C" {
// Queues warning `code` for the caller to show later (recorded as
// "C_errut_warning_set code"; qz::outside::warnings() gives the queue).
void C_errut_warning_set(int code);
}
