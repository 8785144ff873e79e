// Strokes of a printable ASCII character from the built-in table.
#include "QZNLS/nls/font_data.h"
#include "qznls.h"

QZ_EXTERN_C QZ_API int NLS_strk_GetStrokeAscii(int character, NlsAsciiPoint* points) {
  if (character < 33 || character > 105 || points == nullptr) return 0;
  const auto& glyph = qz::nls::fonts::ascii_table()[static_cast<std::size_t>(character - 33)];
  const int n = glyph[0];
  for (int i = 0; i < n; ++i) {
    const std::uint8_t b = glyph[static_cast<std::size_t>(1 + i)];
    points[i] = NlsAsciiPoint{b >> 4, b & 0x0F};
  }
  return n;
}
