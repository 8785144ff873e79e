// Adjustment pair of a tolerance symbol.
#include "QZNLS/nls/geotol_tables.h"
#include "qznls.h"

// Looks up the symbol's two integer offsets as doubles; a number outside 1 to 29 gives -1 and
// writes nothing.
QZ_EXTERN_C QZ_API int NLS_geotl_gtoladj(int symbol, double adjust[2]) {
  using namespace qz::nls::geotol;
  if (!valid_symbol(symbol) || adjust == nullptr) return -1;
  adjust[0] = kAdjustFirst[static_cast<std::size_t>(symbol)];
  adjust[1] = kAdjustSecond[static_cast<std::size_t>(symbol)];
  return 0;
}
