// Reads or writes the grid of the drawing; in an overlay the grid belongs
// to the overlay drawing.
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "qzvmi1.h"

QZ_EXTERN_C QZ_API void C_grid_grdutl(int op, ElementPointer* grid, int32_t* header, double* origin,
                                      double* xpitch, double* ypitch, int* status) {
  int local = 0;
  int* st = status != nullptr ? status : &local;
  const int active = MD.active();
  if (C_mltmi_miqatr(MD.current(), 2) > 0) C_mltmi_miactv(FKOVY2.word(7));
  ElementPointer e{MD.current(), 0};
  C_meqry_grdptr(2, &e);
  if (op == 1) {
    if (e.index == 0) {
      *st = 1;
    } else {
      C_grid_brkgrd(1, &e, header, origin, xpitch, ypitch, st);
    }
    if (grid != nullptr) *grid = e;
  } else {
    C_grid_makgrd(1, header, origin, xpitch, ypitch, grid, st);
  }
  C_mltmi_miactv(active);
}
