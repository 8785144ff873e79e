// Geometry rules of the model layer (see geometry.h).
#include "QZVMI2/internal/geometry.h"

#include <cmath>

#include "qz_tolerance.h"
#include "qzincl.h"
#include "qzvmi1.h"

namespace qz::vmi2 {

double length_resolution() { return qz::geom::resolution(); }

double minimum_extent() { return UNITS.real(16); }

void normalise_angle_pair(double& s, double& e) {
  // 1. Bring the start near the origin, moving both by whole turns.
  if (s < -kPi) {
    const double k = std::trunc(-((s - kPi) / kTwoPi));
    s += kTwoPi * k;
    e += kTwoPi * k;
  } else if (e > kTwoPi) {
    const double k = std::trunc(s / kTwoPi);
    s -= kTwoPi * k;
    e -= kTwoPi * k;
  }
  // 2. No arc spans more than one turn.
  if (e - s > kOneTurnAllowance) e -= kTwoPi;
  // 3. Start below end, start below pi.
  if (e > s) {
    if (s >= kPi) {
      s -= kTwoPi;
      e -= kTwoPi;
    }
  } else if (s > kPi) {
    s -= kTwoPi;
  } else {
    e += kTwoPi;
  }
}

bool read_reals(const ElementPointer* e, int i, std::span<double> out) {
  if (e == nullptr || i < 0 || out.size() > 0x3FFFFFFF) return false;
  return C_mgqry_retrve(e, static_cast<int>(out.size()), i, out.data()) == 0;
}

}  // namespace qz::vmi2
