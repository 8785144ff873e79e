// The temporary-element erase shared by the forward and backward walks.
//
// Workload: once after a command that stored working elements.
#pragma once

#include "qztypes.h"

namespace qz::vmi2 {

// Saves the traversal selection, selects class 8 with the erase-marked
// elements let in, erases every live element the walk `step` visits (the
// next element taken before the current one is erased) and puts the
// selection back.
void erase_temporaries(void (*step)(const ElementPointer*, ElementPointer*));

}  // namespace qz::vmi2
