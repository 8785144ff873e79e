// Snaps a point to the nearest subdivision point of the drawing's grid.
#include "grid_record.h"
#include "qzincl.h"
#include "qzmlt.h"
#include "qzut1.h"

namespace g = qz::grid;

// Snaps a point in place by converting it to grid steps and back, and copies the result to out. If
// the grid is unreadable or the point too far away, the point stays as it was.
QZ_EXTERN_C QZ_API void C_grid_getgrdpt(int mode, const ElementPointer* grid, double* point, double* out) {
  if (point == nullptr) return;
  const int active = MD.active(), current = MD.current();
  const bool overlay = C_mltmi_miqatr(current, 2) > 0;
  if (overlay) C_mltmi_miactv(FKOVY2.word(7));

  std::int32_t header[9] = {};
  double origin[2] = {};
  double xp[g::kMaxPerAxis] = {}, yp[g::kMaxPerAxis] = {};
  int status = 1;
  C_grid_brkgrd(1, grid, header, origin, xp, yp, &status);
  if (status == 0 && !(mode == 2 && header[1] == 0)) {
    std::int32_t steps[2] = {};
    C_grid_grcnvt(1, point, steps, origin, xp, yp, header[3], header[4]);
    const bool far = steps[0] == g::kFarSteps || steps[0] == -g::kFarSteps || steps[1] == g::kFarSteps ||
                     steps[1] == -g::kFarSteps;
    // Must directly follow the mode 1 call, whose remembered subdivision it uses: with a single
    // pitch of 10 in 4 subdivisions, 13 from the origin becomes 1 step plus 1 * 2.5, so 12.5.
    if (!far) C_grid_grcnvt(2, point, steps, origin, xp, yp, header[3], header[4]);
  }
  if (out != nullptr) {
    out[0] = point[0];
    out[1] = point[1];
  }
  if (overlay) {
    for (int n = 1; n <= 200; ++n) {
      if (OVLY.half(static_cast<std::size_t>(n) * 52) == 1) {
        C_mltmi_miactv(FKOVY2.word(static_cast<std::size_t>(7 + n)));
        break;
      }
    }
  }
  C_mltmi_miactv(active);
  C_mltmi_micrnt(current);
}
