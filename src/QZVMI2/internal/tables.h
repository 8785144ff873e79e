// Storing a model-wide table (a model-header element of one type whose
// payload the writer replaces whole): the element is created when missing
// and recorded in the model-header record, grown when too short, and
// shortened in place when too long, the words behind it becoming a free
// record. Used by the width table and the overlay list writers.
// Workload: one table of at most a few thousand words per call.
#pragma once

#include <cstdint>

#include "qztypes.h"

namespace qz::vmi2 {

// Makes the table of `type` in the current model hold exactly `words`
// payload words: creates it (recorded with C_merpl_setmdlh), grows it at
// payload word 0, or shortens it; sets its length word (and its owner word
// when `owner` is true). Result 0 with the table in `table`, 100 no room.
int size_table(int type, std::int64_t words, bool owner, ElementPointer& table);

}  // namespace qz::vmi2
