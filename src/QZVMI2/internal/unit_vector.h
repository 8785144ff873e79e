// Makes the n-vector of reals at a real index of an element a unit vector,
// written back through the data writer; shared by the 2- and 3-vector
// normalisers of the model normalisation.
#pragma once

#include "qztypes.h"

namespace qz::vmi2 {

// n is 2 or 3. Nothing is written when the reals cannot be read, the length
// is exactly 0, or the vector is a unit vector already.
void make_unit_vector(const ElementPointer* e, int index, int n);

}  // namespace qz::vmi2
