// Fuzzes the tolerance symbol font reader: the input is the font file.
//
// Oracle: the load succeeds exactly when the first 65,536 bytes hold the
// whole offset table; the strokes of every code are those that the layout
// gives read straight from the bytes (machine byte order, 6-bit relative
// steps), 0 when none or when they do not fit the 257 points.
//
// Workload: one font of up to 64 KB per input, every code up to 0x2FF read.
#include <cstdint>
#include <span>
#include <vector>

#include "QZNLS/nls/font_readers.h"
#include "fuzz_files.h"
#include "fuzz_input.h"

namespace {

using namespace qz::nls::fonts;

constexpr int kRoom = NLS_SYMBOL_POINTS_MAX;

// The points of `code` from the font's bytes (the part the reader keeps).
std::vector<NlsStrokePoint> plain_read(std::span<const std::uint8_t> font, unsigned code) {
  const unsigned n = le16(font.data());
  if (code > n) return {};
  const auto offset = static_cast<std::int32_t>(le32(&font[2 + 4 * code]));
  if (offset < 0) return {};
  const std::size_t at = 4 * std::size_t{n} + 6 + static_cast<std::size_t>(offset);
  if (at + 2 > font.size()) return {};
  const unsigned length = le16(&font[at]);
  if (length < 2 || at + length > font.size()) return {};
  std::vector<NlsStrokePoint> points(kRoom);
  PointSink sink(points.data(), kRoom, 1.0, 1.0);
  decode_point_stream(font.subspan(at + 2, length - 2), sink, true);
  if (sink.overflow()) return {};
  points.resize(static_cast<std::size_t>(sink.count()));
  return points;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SymbolFont font;
  const int loaded = font.load(qz::fuzz::write_file("QZNLS/SYM.FNT", data, size));
  const std::span<const std::uint8_t> kept(data, std::min<std::size_t>(size, 65536));
  const bool whole = kept.size() >= 2 && kept.size() >= 2 + 4 * (std::size_t{le16(data)} + 1);
  if ((loaded == 0) != whole || (loaded != 0 && loaded != -5))
    qz::fuzz::finding("load gives %d for a %s table", loaded, whole ? "whole" : "short");
  if (loaded != 0) return 0;
  std::vector<NlsSymbolPoint> points(kRoom);
  for (unsigned code = 0; code < 0x300; ++code) {
    const int got = font.strokes(code, points.data(), kRoom);
    const std::vector<NlsStrokePoint> expected = plain_read(kept, code);
    if (got < 0 || got > kRoom || static_cast<std::size_t>(got) != expected.size())
      qz::fuzz::finding("code %u: %d points, the font holds %zu", code, got, expected.size());
    for (int i = 0; i < got; ++i) {
      const NlsSymbolPoint& p = points[static_cast<std::size_t>(i)];
      const NlsStrokePoint& e = expected[static_cast<std::size_t>(i)];
      if (p.pen != e.pen || p.x != e.x || p.y != e.y) qz::fuzz::finding("code %u: point %d differs from the font's", code, i);
    }
  }
  if (font.strokes(0xFFFF, points.data(), kRoom) != (le16(data) == 0xFFFF ? static_cast<int>(plain_read(kept, 0xFFFF).size()) : 0))
    qz::fuzz::finding("code 0xFFFF above the highest code gives points");
  return 0;
}
