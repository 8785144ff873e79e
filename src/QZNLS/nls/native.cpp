// A Shift-JIS character in the native code of the current language, in a
// process-wide two-byte buffer.
#include <cstring>

#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"

namespace {
unsigned char g_buffer[2];  // overwritten by every call
}  // namespace

QZ_EXTERN_C QZ_API const unsigned char* NLS_code_native(const unsigned char* character) {
  if (character == nullptr) {
    g_buffer[0] = g_buffer[1] = 0;
    return g_buffer;
  }
  const int language = NLS_code_getlang();
  // Japanese needs no conversion; language 0 offers none: the character
  // stays as given.
  if (language == qz::nls::kJapanese || NLS_code_cvtall(-1, character, -language, g_buffer, 2) != 0) {
    std::memcpy(g_buffer, character, 2);
  }
  return g_buffer;
}
