// End of the last leg of a line leader: from the bend it runs to the text
// point and, for the leader style 0, on under the whole text.
//
// A = real 2 (spacing), B = real 1 (character width); the margin factors F1
// and F2 are the doubles at bytes 264 and 272 of SYCOM.
#include <cmath>

#include "cptxt_internal.h"
#include "qz_tolerance.h"
#include "qzincl.h"
#include "qzut1.h"

using namespace qz::cptxt;

QZ_EXTERN_C QZ_API void C_cptxt_leader(const double* bend, const double* text_point, TextParameters* parameters,
                                       int length, const char* text, double* end, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (length < 1 || bend == nullptr || text_point == nullptr || parameters == nullptr || end == nullptr ||
      text == nullptr) {
    st = 1;
    return;
  }
  TextParameters& p = *parameters;
  const double A = p.reals[2];
  const double B = p.reals[1];
  const double F1 = SYCOM.real(264);
  const double F2 = SYCOM.real(272);
  const double res = qz::geom::resolution();
  const int style = p.ints[6];
  double x;
  if (std::fabs(A) < std::fabs(text_point[0] - bend[0])) {
    x = text_point[0];
    const bool left = text_point[0] <= bend[0];
    if (style != 0) x += (left ? 1.0 : -1.0) * std::fabs(A) * F1;  // towards the bend
    p.ints[5] = left ? 4 : 0;
  } else if (text_point[0] < bend[0]) {
    p.ints[5] = 4;
    x = bend[0] - 1.1 * res;
  } else {
    p.ints[5] = 0;
    x = bend[0] + 1.1 * res;
  }
  if (style == 0) {
    const double w = text_cells(KANJI.word(8) == 0 ? 1 : 2, text, length);
    const double run = (B + A) * w + std::fabs(A) * F2;
    x += p.ints[5] == 4 ? -run : run;
  }
  end[0] = x;
  end[1] = text_point[1];
  st = 0;
}
