// The erase walk of the filing options: one pass over the header array of
// the active model that erases every live element with data a test picks.
//
// Workload: one pass per filing option, linear in the headers.
#pragma once

#include "qztypes.h"

namespace qz::vmi2 {

// Makes the active model current and erases each of its live elements that
// has a data record and that `wanted` picks (asked before anything else is
// looked at). 0; 1 when the active model cannot be made current or any
// erase failed (the walk goes on past a failure).
int erase_active_where(bool (*wanted)(const ElementPointer&));

}  // namespace qz::vmi2
