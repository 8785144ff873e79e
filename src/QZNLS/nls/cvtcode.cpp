// The stroke-font code of a character under the current selection.
#include "QZNLS/nls/font_state.h"
#include "QZNLS/nls/nls_internal.h"
#include "qznls.h"

// Turns a character, first byte in the low half, into a font code in the same byte order. One-byte
// characters go through a code table, while two-byte ones may first be converted to the common
// code. Japanese user pairs are applied last.
QZ_EXTERN_C QZ_API int NLS_code_cvtcode(int /*unused*/, int character) {
  using namespace qz::nls::fonts;
  FontState& s = state();
  const int language = NLS_code_getlang();
  const bool system_font = s.current == 0;
  const unsigned c = static_cast<unsigned>(character) & 0xFFFF;
  const unsigned first = c & 0xFF, second = c >> 8;
  unsigned r = c;
  if (first == 0) {
    int n = s.code < 0 ? -s.code : s.code;
    // The range test comes first, so an n above 7 never indexes the tables.
    if (n > 7 || !s.tables[static_cast<std::size_t>(n)].loaded) n = language;
    if (language == qz::nls::kJapanese && system_font) n = 0;
    const CodeTable& t = s.tables[static_cast<std::size_t>(n)];
    r = t.loaded ? t.codes[second] : 0;
  } else if (s.code < 0 && system_font) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(first), static_cast<unsigned char>(second)};
    unsigned char out[2] = {bytes[0], bytes[1]};
    // With code -1, 0x4081 holds bytes 81 40, which become 41 40; r is then 0x4041 and the last
    // test returns 0.
    if (NLS_code_cvtall(s.code, bytes, -s.code, out, 2) == 0) r = out[0] | static_cast<unsigned>(out[1]) << 8;
  }
  if (!system_font) {
    if (language == qz::nls::kJapanese && !s.pairs.empty()) {
      int position = position_of(swap16(r));
      const int row = position / 100;
      if (row != 13 && (row < 85 || row > 120)) position = 0;  // only these rows are remapped
      for (const auto& [from, to] : s.pairs) {
        if (position != 0 && from == position) {
          const unsigned target = sjis_of(to);
          if (target != 0) r = swap16(target);
          // The first matching pair decides, even if its target is 0 and r stays unchanged.
          break;
        }
      }
    }
    if (swap16(r) == 0x8140) return 0;
  } else if (swap16(r) == 0x4140) {
    return 0;
  }
  return static_cast<int>(r);
}
