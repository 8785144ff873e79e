// Detail cells of the geometry-library stand-in: the number of detail pages
// a drawing can have, one per detail of the current model.
#include "qzut4.h"
#include "qzvmi1.h"

extern "C" void C_cel_gtdtcnt2(int* count) {
  if (count != nullptr) *count = C_meqry_dcount();
}
