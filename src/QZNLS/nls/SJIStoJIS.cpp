// Shift-JIS to JIS X 0208 code arithmetic.
#include "QZNLS/nls/sjis_class.h"
#include "qznls.h"

// Each lead byte spans two JIS rows and the trail byte picks one: 0x889F gives 0x3021.
QZ_EXTERN_C QZ_API int NLS_code_SJIStoJIS(int code) {
  using qz::nls::kSjisClass;
  const int h = (code >> 8) & 0xFF;
  const int l = code & 0xFF;
  if ((kSjisClass[h] & qz::nls::kFirstByte) == 0 || (kSjisClass[l] & qz::nls::kSecondByte) == 0) return 0;
  const int r = h < 0xA0 ? h - 0x81 : h - 0xC1;
  // Trail byte 0x7F is skipped: 0x7E gives 0x5F, 0x80 gives 0x60.
  if (l < 0x9F) return r * 512 + 0x2100 + l - 0x1F - (l > 0x7E ? 1 : 0);
  return r * 512 + 0x2200 + l - 0x7E;
}
