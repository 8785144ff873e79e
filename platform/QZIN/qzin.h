// Stand-in for the initialisation library QZIN of the host: creation of a
// drawing's grid element.
//
// Workload: once per drawing that gets a grid.
#pragma once

#include "qztypes.h"

extern "C" {
// Creates the grid element (type qz::vmi1::kGridType, 90 zero payload words,
// held by no view) in the current model. *status 0 with the element, else
// the store's status (100 no room; index 0).
void C_init1_grdint(ElementPointer* grid, int* status);
}
