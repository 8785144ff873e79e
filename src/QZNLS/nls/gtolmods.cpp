// The fixed modification factors of the tolerance symbols.
#include "QZNLS/nls/geotol_tables.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_geotl_gtolmods(int symbol, double* first, double* second) {
  using namespace qz::nls::geotol;
  if (!valid_symbol(symbol)) return -1;
  if (first != nullptr) *first = kFirstFactor;
  if (second != nullptr) *second = kSecondFactor;
  return 0;
}
