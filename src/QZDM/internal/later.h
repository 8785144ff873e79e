// Services of the dimensioning library that other modules of it provide:
// named as weak references until those modules join the library, so that
// the callers here link and a call without them does nothing.
//
// Workload: none of its own.
#pragma once

#include "qztypes.h"

extern "C" {
__attribute__((weak)) void C_fkdm2_movdim(int mode, const ElementPointer* set, const double* position,
                                          double* location, int* status);
__attribute__((weak)) void C_fkdm2_dmtilt(const ElementPointer* set, double* wanted, double* previous,
                                          int* status);
}

extern "C" {
__attribute__((weak)) void C_fkdm1_brkdim(const ElementPointer* set, int* type, int* subtype, double* record);
__attribute__((weak)) void C_fkdm2_makdim(int mode, int type, int subtype, double* record, ElementPointer* set,
                                          int* status);
}
