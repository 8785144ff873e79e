// Symbol number of a tolerance-symbol cell in the stored byte order.
#include "QZNLS/nls/geotol_tables.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_geotl_gtolchk2(const char* cell) {
  if (cell == nullptr) return 0;
  const auto c = qz::nls::geotol::cell_at(cell, 0);
  return qz::nls::geotol::symbol_of(c[1], c[0]);
}
