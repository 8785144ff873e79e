// The join of the pieces of DMTXT back into a dimension text with the status
// of the write, for the text changes that must report a refused store
// (C_fkdm1_dmbrkt mode 2 runs the same join and drops the status).
//
// Workload: one join per text change.
#pragma once

#include "qztypes.h"

namespace qz::dm {

// Joins the pieces of DMTXT into the text element, as C_fkdm1_dmbrkt(2)
// does. 0 when the text was written or the join leaves it as it is (no
// framed number, a result past the length limit, a text that cannot be
// read); otherwise the status of the refused write (100: the model is
// full), the text then unchanged.
int join_text(const ElementPointer* text);

}  // namespace qz::dm
