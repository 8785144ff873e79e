// Symbol number of a tolerance-symbol cell in memory order.
#include "QZNLS/nls/geotol_tables.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_geotl_gtolchk(const short* cell) {
  if (cell == nullptr) return 0;
  std::uint8_t b[2];
  std::memcpy(b, cell, 2);
  return qz::nls::geotol::symbol_of(b[0], b[1]);
}
