// The shown range of a curve (type 15): reals 0 to 3 are the first shown
// segment number, the parameter in it, the last segment number and the
// parameter in it; a subtype-2 curve also gets real 4.
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_merpl_spredm(const ElementPointer* curve, int first, double p1, int last, double p2,
                                       double x) {
  if (curve == nullptr || C_mgqry_getgt(curve) != 15) return;
  const double values[5] = {static_cast<double>(first), p1, static_cast<double>(last), p2, x};
  C_mgrpl_replce(curve, C_mgqry_getsgt(curve) == 2 ? 5 : 4, 0, values);
}
