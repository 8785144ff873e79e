// Text of a radius dimension with an extension arc: at the arc's free end,
// justified by the dimension line's angle and the arc's end mark.
#include <cmath>

#include "common/model_word.h"
#include "QZDM/internal/dm_members.h"
#include "qz_tolerance.h"
#include "qzdm.h"
#include "qzut1.h"

QZ_EXTERN_C QZ_API int C_fkdm2_rddpos(int /*mode*/, const ElementPointer* line, const ElementPointer* arc,
                                      const ElementPointer* text) {
  if (line == nullptr || arc == nullptr || text == nullptr) return 0;
  double l1[2], l2[2], a1[2], a2[2];
  int status = 1;
  C_mgqry_endpts(line, l1, l2, qz::vmi::Direction{}, qz::vmi::Direction{}, &status);
  if (status != 0) return 0;
  C_mgqry_endpts(arc, a1, a2, qz::vmi::Direction{}, qz::vmi::Direction{}, &status);
  if (status != 0) return 0;
  TextParameters p{};
  int kind[2] = {0, 0};
  if (C_cptxt_brktxt(2, text, kind, nullptr, &p, nullptr, nullptr, &status) != 0) return 0;
  const bool mark = C_mgqry_gethend1(arc) != 0;
  const double* at = mark ? a2 : a1;
  int tenths = static_cast<int>(std::lround(std::atan2(l1[1] - l2[1], l1[0] - l2[0]) * 1800.0 / qz::geom::kPi));
  if (tenths < 0) tenths += 3600;
  const bool inside = tenths >= 0 && tenths <= 1800;
  p.ints[5] = inside == mark ? 4 : 0;
  p.ints[6] = 2;
  C_cptxt_modtxt(2, text, nullptr, nullptr, &p, 0, nullptr, &status);
  C_cptxt_modtxt(1, text, nullptr, at, nullptr, 0, nullptr, &status);
  return 0;
}
