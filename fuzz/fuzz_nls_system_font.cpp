// Fuzzes the system font reader and its cache: the input is the font file.
//
// Oracle: every read through the cache (hits, evictions, characters too
// large for it) must give the points and the result that a plain read of
// the file's bytes gives, as the file layout defines them; the open must
// succeed exactly when the offset table is whole; every result is -1004 or
// a point count within the room.
//
// Workload: one font of up to some tens of kilobytes per input, a few
// hundred reads of it.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "QZNLS/nls/font_data.h"
#include "QZNLS/nls/font_readers.h"
#include "fuzz_files.h"
#include "fuzz_input.h"

namespace {

using namespace qz::nls::fonts;

constexpr int kRoom = NLS_STROKE_POINTS_MAX;

struct Read {
  int result = 0;
  std::vector<NlsStrokePoint> points;
};

// The strokes of `code` read straight from the file's bytes: highest code N
// at byte 0, the offset of c at 2 + 4c (-1 none), the record at 4N + 6 +
// offset (a length that counts itself, then the stream).
Read plain_read(std::span<const std::uint8_t> file, unsigned code) {
  Read r;
  r.points.resize(kRoom);
  PointSink sink(r.points.data(), kRoom, 127.0, 127.0);
  const unsigned n = be16(file.data());
  const std::int32_t offset = code <= n ? static_cast<std::int32_t>(be32(&file[2 + 4 * code])) : -1;
  if (offset == -1) {
    decode_point_stream(kReplacementStrokes, sink, false);
    r.result = sink.result();
  } else if (offset < 0) {
    r.result = -1004;
  } else {
    const std::size_t at = 4 * std::size_t{n} + 6 + static_cast<std::size_t>(offset);
    const unsigned length = at + 2 <= file.size() ? be16(&file[at]) : 0;
    if (at + 2 > file.size() || length < 2 || at + length > file.size()) {
      r.result = -1004;
    } else {
      decode_point_stream(file.subspan(at + 2, length - 2), sink, false);
      r.result = sink.result();
    }
  }
  r.points.resize(static_cast<std::size_t>(sink.count()));
  return r;
}

void compare(SystemFont& font, std::span<const std::uint8_t> file, unsigned code) {
  std::vector<NlsStrokePoint> points(kRoom);
  PointSink sink(points.data(), kRoom, 127.0, 127.0);
  const int result = font.strokes(code, sink);
  if (result != -1004 && (result < 0 || result > kRoom)) qz::fuzz::finding("code %u: result %d", code, result);
  if (result >= 0 && result != sink.count()) qz::fuzz::finding("code %u: result %d for %d points", code, result, sink.count());
  const Read expected = plain_read(file, code);
  if (result != expected.result)
    qz::fuzz::finding("code %u: the cached read gives %d, the file %d", code, result, expected.result);
  if (result < 0) return;
  for (int i = 0; i < result; ++i) {
    const NlsStrokePoint& a = points[static_cast<std::size_t>(i)];
    const NlsStrokePoint& b = expected.points[static_cast<std::size_t>(i)];
    if (a.x != b.x || a.y != b.y || a.z != 0.0 || a.pen != b.pen)
      qz::fuzz::finding("code %u: point %d differs from the file's", code, i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const std::string path = qz::fuzz::write_file("QZNLS/SYS.FNT", data, size);
  SystemFont font;
  const bool whole_table = size >= 2 && size >= 2 + 4 * (std::size_t{be16(data)} + 1);
  if (font.open(path) != whole_table) qz::fuzz::finding("open %d with a table that is %s", !whole_table, whole_table ? "whole" : "short");
  if (!whole_table) return 0;
  const unsigned highest = be16(data);
  // Every code up to 150 (and one above the highest), forward and back, so
  // that the cache fills, hits and evicts; then codes the input names.
  const unsigned sweep = std::min(highest + 1, 150u);
  for (unsigned c = 0; c <= sweep; ++c) compare(font, file, c);
  for (unsigned c = sweep + 1; c-- > 0;) compare(font, file, c);
  for (std::size_t i = 2; i + 1 < size && i < 402; i += 2) {
    const unsigned code = be16(data + i) % (highest + 2);
    compare(font, file, code);
    compare(font, file, code);
  }
  compare(font, file, highest);
  return 0;
}
