// The builder entry and the dimension-line extension, declared here until
// they join this library; weak, so that a build without them still links
// and a caller finds the address null.
#pragma once

#include "qztypes.h"

extern "C" {
__attribute__((weak)) void C_fkdm2_makdim(int mode, int gt, int subtype, double* def, ElementPointer* set,
                                          int* status);
__attribute__((weak)) void C_fkdm1_addwit(const ElementPointer* dim, const double* geometry, int* status);
__attribute__((weak)) void C_fkdm1_delwit(const ElementPointer* dim);
}
