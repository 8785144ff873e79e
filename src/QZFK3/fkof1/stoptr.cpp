// Copy of an offset list of element pointers.
//
// Workload: one call per list of at most 100 elements.
#include <algorithm>

#include "QZFK3/internal/fkof1.h"

extern "C" void C_fkof1_stoptr(ElementPointer* destination, const ElementPointer* source, int n) {
  if (destination == nullptr || source == nullptr || n <= 0) return;
  std::copy_n(source, n, destination);
}
