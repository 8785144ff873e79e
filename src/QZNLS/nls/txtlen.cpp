// Length of a text without its trailing blanks: single-byte blanks, or
// whole two-byte blank cells for the dimension texts.
#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"

namespace {
const unsigned char kSjisBlank[2] = {0x81, 0x40};  // the Shift-JIS full-width blank
}  // namespace

QZ_EXTERN_C QZ_API int NLS_code_txtlen(int subtype, const char* text, int length) {
  if (text == nullptr || length <= 0) return 0;
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  int n = length;
  if (!qz::nls::is_dimension_text(subtype)) {
    while (n > 0 && t[n - 1] == 0x20) --n;
    return n;
  }
  const unsigned char* b = NLS_code_object(subtype, kSjisBlank);
  const unsigned char blank[2] = {b[0], b[1]};
  // An odd length is rounded up to a whole cell. That cell's second byte
  // lies beyond the caller's length and is never read, so the cell cannot be
  // judged blank and stays.
  if (n % 2 != 0) return n + 1;
  while (n > 0) {
    const unsigned char hi = t[n - 2];
    const unsigned char lo = t[n - 1];
    if ((hi == blank[0] && lo == blank[1]) || (hi == 0x00 && lo == 0x20)) {
      n -= 2;
    } else {
      break;
    }
  }
  return n;
}
