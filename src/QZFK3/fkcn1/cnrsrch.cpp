// The tangent-point search of the fillet solver on a curve: when the point
// of the curve nearest the fillet centre is not at the radius, three
// further places a quarter turn apart round the centre are tried.
//
// Workload: at most three crossings per call.
#include <cmath>

#include "QZFK3/internal/fkcn1_corner.h"
#include "qzincl_corner.h"
#include "qzut2.h"
#include "qzut3_math.h"

namespace {
constexpr int kProbes = 3;
constexpr double kQuarterTurn = 1.570796326794897;
}  // namespace

extern "C" int C_fkcn1_cnrsrch(const ElementPointer* centreMark, const ElementPointer* element, double r,
                               double t[2]) {
  constexpr std::size_t a_byte = qz::corner::ut::kReferenceAByte;
  const double centre[2] = {UTLTY.real(a_byte), UTLTY.real(a_byte + 8)};
  double a = C_func1_atanx(t[1] - centre[1], t[0] - centre[0]);
  for (int k = 0; k < kProbes; ++k) {
    a += kQuarterTurn;
    const double probe[2] = {centre[0] + r * std::cos(a), centre[1] + r * std::sin(a)};
    double found[2];
    int st = 0;
    C_intsc_point(centreMark, element, probe, probe, found, &st);
    if (st == 0 && C_fkcn1_cnrdst(centre, found, r) == 0) {
      t[0] = found[0];
      t[1] = found[1];
      return 0;
    }
  }
  return 1;
}
