// Whether a text holds any tolerance-symbol cell.
#include "QZNLS/nls/geotol_tables.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_geotl_gtolschk(const char* text, int length) {
  if (text == nullptr) return 0;
  for (int i = 0; i + 1 < length; i += 2) {
    const auto c = qz::nls::geotol::cell_at(text, i);
    if (qz::nls::geotol::symbol_of(c[0], c[1]) > 0) return 1;
  }
  return 0;
}
