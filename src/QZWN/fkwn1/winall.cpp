// Window to all elements of the active view, rotation 0, with a margin.
//
// Workload: one extent query (a walk of the active view) and one redraw.
#include "QZWN/internal/extent.h"
#include "qzdwm.h"
#include "qzwn.h"

QZ_EXTERN_C QZ_API int C_fkwn1_winall(void) {
  qz::wn::Extent e;
  if (!qz::wn::all_extent(e)) return 0;
  const double centre[2] = {(e.xmin + e.xmax) / 2.0, (e.ymin + e.ymax) / 2.0};
  const double size[2] = {e.xmax - e.xmin, e.ymax - e.ymin};
  const int drawn = C_fkwn1_winrct(1, centre, 0.0, size);
  DWM_mwh_SetMessage();
  return drawn;
}
