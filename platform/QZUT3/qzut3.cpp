// Display helpers of the utility-library stand-in: recorders only.
#include "qzut3.h"

#include "qzssr.h"

extern "C" {
// Turns each display call into one entry of the shared display log: the function name, its integer
// arguments in call order, and the element pointer, or null where the call takes no element.
void C_disp_bright(int mode, const ElementPointer* element) { qz::display::record("C_disp_bright", {mode}, element); }
void C_disp_compbr(int mode, const ElementPointer* element) { qz::display::record("C_disp_compbr", {mode}, element); }
void C_disp_shdupelm(int mode, const ElementPointer* element, int flag) {
  qz::display::record("C_disp_shdupelm", {mode, flag}, element);
}
void C_disp_clrwdw(void) { qz::display::record("C_disp_clrwdw", {}, nullptr); }
void C_disp_ssrtmp(int mode) { qz::display::record("C_disp_ssrtmp", {mode}, nullptr); }
}
