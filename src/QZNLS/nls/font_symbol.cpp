// The tolerance symbol font: the system font's layout with its numbers in
// the machine's (little-endian) byte order, read whole; at most 65,536
// bytes.
#include "QZNLS/nls/font_readers.h"

namespace qz::nls::fonts {

// Loads the symbol font into memory and decodes one character's strokes from it on request. load
// drops the previous font first, checks that the whole offset table fits and only then keeps the
// bytes, so a failed load leaves bytes_ empty. strokes finds a code through its table entry and
// bounds-checks the stroke record before decoding it.
int SymbolFont::load(const std::string& path) {
  bytes_ = Bytes{};
  Bytes b;
  switch (read_whole(path, b, 65536, true)) {
    case ReadStatus::kOk: break;
    case ReadStatus::kMissing: return -4;
    case ReadStatus::kNoMemory: return -3;
    default: return -5;
  }
  if (b.size < 2) return -5;
  const unsigned n = le16(b.data.get());
  if (b.size < 2 + 4 * (static_cast<std::size_t>(n) + 1)) return -5;
  highest_ = n;
  bytes_ = std::move(b);
  return 0;
}

int SymbolFont::strokes(unsigned code, NlsSymbolPoint* points, int max) const {
  if (!loaded() || points == nullptr || code > highest_) return 0;
  const std::uint8_t* p = bytes_.data.get();
  const std::int32_t offset = static_cast<std::int32_t>(le32(p + 2 + 4 * static_cast<std::size_t>(code)));
  if (offset < 0) return 0;
  // The offset table ends at 4 * highest_ + 6: with highest_ 255 that is byte 1026, and an offset
  // of 10 gives byte 1036.
  const std::size_t at = 4 * static_cast<std::size_t>(highest_) + 6 + static_cast<std::size_t>(offset);
  if (at + 2 > bytes_.size) return 0;
  const unsigned length = le16(p + at);
  if (length < 2 || at + length > bytes_.size) return 0;
  std::vector<NlsStrokePoint> tmp(static_cast<std::size_t>(max));
  PointSink sink(tmp.data(), max, 1.0, 1.0);
  decode_point_stream(std::span<const std::uint8_t>(p + at + 2, length - 2), sink, true);
  // Decoding goes to tmp, so points stays untouched when the sink overflows.
  if (sink.overflow()) return 0;
  for (int i = 0; i < sink.count(); ++i) points[i] = NlsSymbolPoint{tmp[static_cast<std::size_t>(i)].pen, tmp[static_cast<std::size_t>(i)].x, tmp[static_cast<std::size_t>(i)].y};
  return sink.count();
}

}  // namespace qz::nls::fonts
