// Highlight or normal display of the elements of an offset list.
//
// Workload: one call per list of at most 100 elements.
#include "QZFK3/internal/fkof1.h"
#include "qzut3.h"

extern "C" void C_fkof1_brt(int mode, const ElementPointer* list, int n) {
  if (list == nullptr) return;
  for (int k = 0; k < n; ++k) C_disp_bright(mode, &list[k]);
}
