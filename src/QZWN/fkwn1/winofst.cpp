// Moves the window centre by an offset and redraws.
//
// Workload: once per call by another module.
#include "QZWN/internal/window.h"
#include "qzwn.h"

QZ_EXTERN_C QZ_API int C_fkwn1_winofst(const double offset[2]) {
  if (offset == nullptr) return 0;
  DwmModelInfo r = qz::wn::read_record();
  const qz::wn::Point c = qz::wn::centre_of(r);
  qz::wn::set_centre(r, {c.x + offset[0], c.y + offset[1]});
  if (!qz::wn::write_record(r)) return 0;
  return qz::wn::redraw(r);
}
