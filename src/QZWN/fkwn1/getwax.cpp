// The window as an axis record.
//
// Workload: once per call by another module.
#include <cmath>

#include "QZWN/internal/window.h"
#include "qzwn.h"

QZ_EXTERN_C QZ_API void C_fkwn1_getwax(double axis[5]) {
  if (axis == nullptr) return;
  const DwmModelInfo r = qz::wn::read_record();
  const qz::wn::Point c = qz::wn::centre_of(r);
  const double rotation = qz::wn::rotation_of(r);
  axis[0] = c.x;
  axis[1] = c.y;
  axis[2] = std::cos(-rotation);
  axis[3] = std::sin(-rotation);
  axis[4] = qz::wn::scale_of(r);
}
