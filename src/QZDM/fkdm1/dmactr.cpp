// Centre of a dimension line, where a centred dimension text sits: between
// the dimension's two end positions on a line, its two end angles on an arc,
// or at half its length along a curve.
#include <cmath>

#include "QZDM/internal/dm_members.h"
#include "qzdm.h"
#include "qzut2.h"
#include "qzvmi1.h"

namespace {

// The point at half the length between the dimension's two places on the
// curve; false when the curve cannot be measured.
bool my_curve_centre(const ElementPointer& curve, const double places[4], double out[2]) {
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(places[i])) return false;
  }
  // Segment numbers beyond any curve are refused before they are truncated.
  if (std::fabs(places[0]) > 1e9 || std::fabs(places[2]) > 1e9) return false;
  const int s1 = static_cast<int>(std::trunc(places[0])), s2 = static_cast<int>(std::trunc(places[2]));
  const double length = C_splin_sparcl(&curve, s1, places[1], s2, places[3]);
  if (!(length >= 0.0)) return false;
  int segment = 0, status = 1;
  double parameter = 0.0;
  C_splin_spalng(1, &curve, s1, places[1], length / 2.0, &segment, &parameter, &status);
  if (status != 0) return false;
  double bay[QZ_BAY_REALS];
  if (C_splin_getbay(&curve, segment, bay) != 0 || C_splin_blnbay(bay, bay) != 0) return false;
  double p[2];
  C_splin_baypt(parameter, bay, nullptr, p, &status);
  if (status != 0) return false;
  out[0] = p[0];
  out[1] = p[1];
  return true;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_dmactr(const ElementPointer* dim, double* point) {
  if (dim == nullptr || point == nullptr) return;
  const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
  int type = 0, subtype = 0, shown = 0, words = 0;
  if (C_mgqry_gethdr(&line, &type, &subtype, &shown, &words) != 0) return;
  double ends[4];
  if (type == 2 || type == 3) {
    double d[3];
    if (C_mgqry_retrve(&line, 3, 0, d) != 0 || C_meqry_getsdt(dim, 2, 2, ends) != 0) return;
    const double m = (ends[0] + ends[1]) / 2.0;
    if (type == 2) {
      point[0] = d[2] * d[0] + m * d[1];
      point[1] = d[2] * d[1] - m * d[0];
    } else {
      point[0] = d[0] + d[2] * std::cos(m);
      point[1] = d[1] + d[2] * std::sin(m);
    }
  } else if (type == 15) {
    double p[2];
    if (C_meqry_getsdt(dim, 4, 2, ends) != 0 || !my_curve_centre(line, ends, p)) return;
    point[0] = p[0];
    point[1] = p[1];
  }
}
