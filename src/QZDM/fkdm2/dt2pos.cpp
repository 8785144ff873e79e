// Text of a datum dimension: placed at the end of its dimension line,
// justified by the line's direction.
#include <cmath>

#include "common/model_word.h"
#include "QZDM/internal/dm_members.h"
#include "qz_tolerance.h"
#include "qzdm.h"
#include "qzut1.h"

// Every path returns 0, including the early exits that leave the text untouched, so the result
// does not tell whether the text was placed.
QZ_EXTERN_C QZ_API int C_fkdm2_dt2pos(int code, const ElementPointer* line, const ElementPointer* text) {
  if (line == nullptr || text == nullptr) return 0;
  double d[5];
  if (C_mgqry_getgt(line) != 2 || C_mgqry_retrve(line, 5, 0, d) != 0) return 0;
  TextParameters p{};
  int kind[2] = {0, 0};
  int status = 1;
  // Reads the text's present parameters into p, since the whole struct is handed back below with
  // only three of its integers replaced.
  if (C_cptxt_brktxt(2, text, kind, nullptr, &p, nullptr, nullptr, &status) != 0) return 0;
  double start[2], end[2];
  C_mgqry_endpts(line, start, end, qz::vmi::Direction{}, qz::vmi::Direction{}, &status);
  if (status != 0) return 0;
  // Direction along the line, from its first end to its second.
  if (qz::geom::negligible_length(std::hypot(end[0] - start[0], end[1] - start[1]))) return 0;
  const double angle = std::atan2(end[1] - start[1], end[0] - start[0]);
  const int tenths = static_cast<int>(std::lround(angle * 1800.0 / qz::geom::kPi));
  int readable = 0, just = 0;
  C_fkdm2_txtang(d[0], d[1], &readable, &just);
  p.ints[0] = readable;
  // Tenths of a degree run from -1800 to 1800: a line pointing straight up gives 900 and takes 4,
  // one pointing straight down gives -900 and takes 0.
  p.ints[5] = (tenths >= -898 && tenths <= 900) ? 4 : 0;
  p.ints[6] = code == 3015 ? 0 : 5;
  const double offset = static_cast<double>(p.reals[3]);
  // Adding pi steps back from the second end: end (10, 0), angle 0 and offset 2 give (8, 0).
  const double at[2] = {end[0] + offset * std::cos(angle + qz::geom::kPi),
                        end[1] + offset * std::sin(angle + qz::geom::kPi)};
  C_cptxt_modtxt(2, text, nullptr, nullptr, &p, 0, nullptr, &status);
  C_cptxt_modtxt(1, text, nullptr, at, nullptr, 0, nullptr, &status);
  return 0;
}
