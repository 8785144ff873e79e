// A Shift-JIS character in the code of a text subtype, in a process-wide
// two-byte buffer.
#include <cstring>

#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"

namespace {
unsigned char g_buffer[2];  // overwritten by every call
}  // namespace

QZ_EXTERN_C QZ_API const unsigned char* NLS_code_object(int subtype, const unsigned char* character) {
  if (character == nullptr) {
    g_buffer[0] = g_buffer[1] = 0;
    return g_buffer;
  }
  const int to = qz::nls::is_common_subtype(subtype) ? 1 : -NLS_code_getlang();
  // Where no conversion is offered (language 0) the character stays as given.
  if (NLS_code_cvtall(-1, character, to, g_buffer, 2) != 0) std::memcpy(g_buffer, character, 2);
  return g_buffer;
}
