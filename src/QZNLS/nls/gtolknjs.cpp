// Size and adjustment of a tolerance symbol inside a double-byte text.
#include "QZNLS/nls/geotol_tables.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_geotl_gtolknjs(int symbol, double* size, double adjust[2]) {
  if (size == nullptr || adjust == nullptr) return -1;
  double first = 0.0, second = 0.0, scale[2] = {0.0, 0.0};
  if (NLS_geotl_gtolmods(symbol, &first, &second) != 0) return -1;
  NLS_geotl_gtolscl(symbol, scale);
  *size = first / (scale[1] > scale[0] ? scale[1] : scale[0]);
  NLS_geotl_gtoladj(symbol, adjust);
  adjust[0] = qz::nls::geotol::kKanjiAdjust;
  return 0;
}
