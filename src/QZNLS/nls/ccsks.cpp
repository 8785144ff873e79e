// The common code to KS by table, cell by cell; one lookup per character.
#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_code_ccsks(const unsigned char* source, unsigned char* target, int length) {
  if (source == nullptr || target == nullptr) return 0;
  qz::nls::convert_cells(qz::nls::table(qz::nls::Table::kCcsKs), source, target, length);
  return length;
}
