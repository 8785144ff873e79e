// Overwrites n payload words of the current model's colour table from word
// `at`, when there is a table; the data-record replacement keeps the run
// inside the record.
#include "qzvmi1.h"
#include "qzvmi2.h"

QZ_EXTERN_C QZ_API void C_merpl_rpcolr(int n, int at, const int32_t* entries) {
  ElementPointer t{};
  if (C_meqry_getmdlh(3100, &t) != 0) return;
  C_mgrpl_replce_l(&t, n, at, entries);
}
