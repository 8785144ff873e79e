// The extent of all elements of the active view (see extent.h).
#include "QZWN/internal/extent.h"

#include "qzmlt.h"
#include "qzvmi1.h"

namespace qz::wn {

bool all_extent(Extent& e) {
  C_mltmi_mistrv(1);
  C_mltmi_mitrvs(2, 0, 1);
  C_mgoper_rsttrv(1);
  C_mgoper_sttrvs(1, 2, 3, 4, 5, 6, 0, 0, 1);
  int status = 1;
  C_mgqry_alelmnmx(&e.xmin, &e.xmax, &e.ymin, &e.ymax, &status);
  C_mgoper_rsttrv(2);
  C_mltmi_mistrv(2);
  return status == 0;
}

}  // namespace qz::wn
