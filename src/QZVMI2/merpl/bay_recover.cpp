// Brings the first and last shown segment numbers of a curve back inside
// the curve (1 to its segment count). Called per curve by the model
// normalisation.
#include <array>

#include "qzut2.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_merpl_bay_recover(const ElementPointer* curve) {
  int n = 0, f = 0, l = 0, st = 0;
  C_splin_spinfo(curve, &n, &f, nullptr, &l, nullptr, &st);
  if (st != 0) return;
  if (f <= 0 || f > n) {
    const std::array<double, 1> one{1.0};
    C_mgrpl_replce(curve, 1, 0, one.data());
  }
  if (l <= 0 || l > n) {
    const std::array<double, 1> last{static_cast<double>(n)};
    C_mgrpl_replce(curve, 1, 2, last.data());
  }
}
