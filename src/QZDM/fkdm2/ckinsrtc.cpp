// Insert-character check of the settings dialog: at most ten bytes,
// none of them the lead byte of a double-byte character.
#include "qzdm.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int C_fkdm2_ckinsrtc(const char* text, int n) {
  constexpr int kMaxInsert = 10;
  if (n < 0 || n > kMaxInsert) return 0;
  if (n > 0 && text == nullptr) return 0;
  for (int k = 0; k < n; ++k) {
    if (NLS_code_sjischk(static_cast<unsigned char>(text[k])) != 0) return 0;
  }
  return 1;
}
