// Grid creation of the initialisation-library stand-in.
#include "qzin.h"

#include <vector>

#include "qzincl.h"
#include "qzvmi1.h"

extern "C" void C_init1_grdint(ElementPointer* grid, int* status) {
  ElementPointer made{MD.current(), 0};
  int st = 1;
  // A grid lies in no view: store it with no active holder.
  const std::int32_t view = MODEL.word(5), detail = MODEL.word(6);
  MODEL.word(5) = 0;
  MODEL.word(6) = 0;
  const std::int32_t hv[QZ_HEADER_VALUES] = {qz::vmi1::kGridType, 0, 1};
  const std::vector<std::int32_t> zeros(90, 0);
  int work = 0;  // the store's work word, not read
  C_mgcrt_stoelm_l(hv, 90, zeros.data(), &work, &made, &st);
  MODEL.word(5) = view;
  MODEL.word(6) = detail;
  if (st != 0) made.index = 0;
  if (grid != nullptr) *grid = made;
  if (status != nullptr) *status = st;
}
