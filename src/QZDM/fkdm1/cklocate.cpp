// Direction classification of the automatic horizontal and vertical command:
// whether a dimension between two points is laid horizontal, vertical or
// aligned, from the direction in which the cursor lies as seen from the
// middle of the two points.
//
// Workload: one call per cursor move of an automatic dimension; constant
// work.
#include "qzdm.h"
#include "qzut2.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"

namespace {

// The constants as stored: pi/4, pi/2 and 3pi/4 lie a unit or two of the
// last place above the nearest doubles, and the sector bounds use them so.
constexpr double kZero = 0.0;
constexpr double kHalfPi = 1.570796326794897;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kQuarterPi = 0.7853981633974485;
constexpr double kThreeQuarterPi = 2.3561944901923457;
constexpr double kTwo = 2.0;

bool within(double lo, double phi, double hi) { return lo <= phi && phi <= hi; }

}  // namespace

QZ_EXTERN_C QZ_API void C_fkdm1_cklocate(const double* position, const double* normal, const double* points,
                                         int* mode) {
  if (position == nullptr || normal == nullptr || points == nullptr || mode == nullptr) return;
  int flag = 0, scratch = 0;
  ElementPointer view{};
  C_meqry_getvdt(&flag, &view);
  double axis[5] = {0.0, 0.0, 1.0, 0.0, 1.0};
  C_meqry_getax(&scratch, axis);

  double v[2] = {normal[0], normal[1]};
  C_geom_t2dvc(2, axis, normal, v);
  double theta = 0.0;
  if (v[0] > kZero && v[1] != kZero) {
    theta = C_func1_atanx(v[1], v[0]);
  } else {
    theta = C_func1_atanx(-v[1], -v[0]);
  }

  double mid[2];
  C_intsc_ptxpt(points, points + 2, mid);
  double m[2] = {mid[0], mid[1]}, c[2] = {position[0], position[1]};
  C_geom_t2dpt(2, axis, mid, m);
  C_geom_t2dpt(2, axis, position, c);
  double phi = C_func1_atanx(c[1] - m[1], c[0] - m[0]);
  if (phi < kZero) phi += kTwoPi;

  const bool first_case = kZero < theta && theta < kHalfPi;
  double a = 0.0, b = 0.0, cc = 0.0;
  if (first_case) {
    a = theta / kTwo;
    b = theta + (kHalfPi - theta) / kTwo;
    cc = kThreeQuarterPi;
  } else {
    theta += kPi;
    a = kQuarterPi;
    b = (theta - kHalfPi) / kTwo + kHalfPi;
    cc = (kPi - theta) / kTwo + theta;
  }
  const double a2 = a + kPi, b2 = b + kPi, c2 = cc + kPi;
  // Rows in order, the first match decides; the aligned (3) and horizontal
  // (1) sectors change places between the two cases.
  const int row1_mode = first_case ? 3 : 1;
  const int row2_mode = first_case ? 1 : 3;
  if (within(a, phi, b)) {
    *mode = row1_mode;
  } else if (within(b, phi, cc)) {
    *mode = row2_mode;
  } else if (within(cc, phi, a2)) {
    *mode = 2;
  } else if (within(a2, phi, b2)) {
    *mode = row1_mode;
  } else if (within(b2, phi, c2)) {
    *mode = row2_mode;
  } else {
    *mode = 2;
  }
}
