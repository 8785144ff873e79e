// Language of the installation, asked of the system services layer once a
// non-zero answer is known; cheap after the first call.
#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"

namespace {
int g_language = 0;  // process-wide cache, 0 until a language is known
}  // namespace

QZ_EXTERN_C QZ_API int NLS_code_getlang(void) {
  if (g_language != 0) return g_language;
  g_language = qz::nls::language_of_value(qz::nls::system_language_value());
  return g_language;
}
