// Largest scale and adjustment values of the tolerance symbols of a text.
#include <algorithm>

#include "QZNLS/nls/geotol_tables.h"
#include "qznls.h"

// Walks the text in two-byte steps and keeps each maximum separately, so the four results may come
// from different symbols.
QZ_EXTERN_C QZ_API int NLS_geotl_gtolsmax(const char* text, int length, double scale[2], double adjust[2]) {
  if (scale == nullptr || adjust == nullptr) return 0;
  scale[0] = scale[1] = 0.0;
  // Adjustments can be negative, so the start lies below every table value: -6 still replaces
  // -9999, where a start of 0 would hide it.
  adjust[0] = adjust[1] = -9999.0;
  if (text == nullptr) return 0;
  int found = 0;
  for (int i = 0; i + 1 < length; i += 2) {
    const auto c = qz::nls::geotol::cell_at(text, i);
    const int s = qz::nls::geotol::symbol_of(c[0], c[1]);
    if (s <= 0) continue;
    found = 1;
    double v[2];
    if (NLS_geotl_gtolscl(s, v) == 0) {
      scale[0] = std::max(scale[0], v[0]);
      scale[1] = std::max(scale[1], v[1]);
    }
    if (NLS_geotl_gtoladj(s, v) == 0) {
      adjust[0] = std::max(adjust[0], v[0]);
      adjust[1] = std::max(adjust[1], v[1]);
    }
  }
  return found;
}
