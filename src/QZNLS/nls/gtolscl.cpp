// Scale pair of a tolerance symbol.
#include "QZNLS/nls/geotol_tables.h"
#include "qznls.h"

// Looks up the symbol's width and height scales; a number outside 1 to 29 gives -1 and writes
// nothing.
QZ_EXTERN_C QZ_API int NLS_geotl_gtolscl(int symbol, double scale[2]) {
  using namespace qz::nls::geotol;
  if (!valid_symbol(symbol) || scale == nullptr) return -1;
  scale[0] = kScaleFirst[static_cast<std::size_t>(symbol)];
  scale[1] = kScaleSecond[static_cast<std::size_t>(symbol)];
  return 0;
}
