// The middle and the size of a box along the axes of a turned window.
//
// Workload: once per dragged box.
#include <cmath>

#include "qzwn.h"

QZ_EXTERN_C QZ_API void C_fkwn1_calbox(const double p1[2], const double p2[2], double rotation, double centre[2],
                                       double size[2]) {
  if (p1 == nullptr || p2 == nullptr) return;
  const double dx = p2[0] - p1[0], dy = p2[1] - p1[1];
  const double c = std::cos(-rotation), s = std::sin(-rotation);
  if (centre != nullptr) {
    centre[0] = (p1[0] + p2[0]) / 2.0;
    centre[1] = (p1[1] + p2[1]) / 2.0;
  }
  if (size != nullptr) {
    size[0] = std::fabs(c * dx + s * dy);
    size[1] = std::fabs(s * dx - c * dy);
  }
}
