// Strokes of the indexed font (kind 2): the record of the character's VKX
// code read into 1,024 bytes; from byte 4 strokes, each a 16-bit byte count
// L and L bytes of (x, y) pairs, the first point moving and the others
// drawing, up to the record's end (its length at bytes 2 and 3, plus 4).
#include <algorithm>

#include "QZNLS/nls/font_readers.h"

namespace qz::nls::fonts {

int indexed_strokes(NlsIxBlock* block, unsigned code, PointSink& sink) {
  std::uint8_t record[1024];
  int kind = 1, key = NLS_code_SJIStoVKX(static_cast<int>(code)) & 0xFFFF, x = 0, size = sizeof record, header = 0;
  const int got = NLS_strk_ixread(&block, &kind, &key, &x, record, &size, &header);
  if (got < 4) return -1004;
  const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(got), be16(record + 2) + 4u);
  std::size_t at = 4;
  while (at + 2 <= end) {
    const std::size_t length = be16(record + at);
    at += 2;
    if (at + length > end) return -1004;
    for (std::size_t j = 0; j + 1 < length; j += 2) sink.add(record[at + j], record[at + j + 1], j > 0);
    at += length;
  }
  return sink.result();
}

}  // namespace qz::nls::fonts
