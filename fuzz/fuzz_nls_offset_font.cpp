// Fuzzes the offset font reader: a standard file and a user-area file of
// their own, either of which may be missing.
//
// Input: byte 0 flags (low two bits 1: no standard file, 2: no user-area
// file), then the two files as fuzz_input.h splits them (a 32-bit length
// of the standard file, the standard file, the user-area file).
//
// Oracle: the open answers -1001 / -1006 for the missing file and 0 when
// both are there; every character of the rows of both files gives the
// points that the layout gives read straight from the input (position,
// three-byte offset, count byte, commands), or -1004, never more than 256
// points.
//
// Workload: files of up to some tens of kilobytes (row 45 of the standard
// file lies past 26 KB); some 2,000 characters read per input.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "QZNLS/nls/font_readers.h"
#include "fuzz_files.h"
#include "fuzz_input.h"

namespace {

using namespace qz::nls::fonts;

constexpr int kRoom = NLS_OFFSET_POINTS_MAX;

// The character's row in its file from the layout's table of first bytes,
// or -1; `user` tells the file.
int row_of(unsigned first, int position, bool& user) {
  user = false;
  if (first >= 0x81 && first <= 0x9F) return static_cast<int>(first - 0x81);
  if (first >= 0xE0 && first <= 0xEA) return static_cast<int>(first - 0xE0) + 31;
  if (first >= 0xFA && first <= 0xFC) return static_cast<int>(first - 0xFA) + 42;
  user = true;
  if (first >= 0xF0 && first <= 0xF2) return static_cast<int>(first - 0xF0);
  if (first == 0xF3 && position <= 93) return 3;
  user = false;
  return first == 0xF3 ? 45 : -1;
}

// Result and points of a character from the files' bytes.
int plain_read(std::span<const std::uint8_t> standard, std::span<const std::uint8_t> user_area, unsigned code,
               std::vector<NlsStrokePoint>& out) {
  out.assign(kRoom, NlsStrokePoint{});
  const unsigned first = code >> 8, second = code & 0xFF;
  if (second < 0x40 || second > 0xFC || second == 0x7F) return -1004;
  const int position = second < 0x7F ? static_cast<int>(second) - 0x40 : static_cast<int>(second) - 0x80 + 63;
  bool user = false;
  const int row = row_of(first, position, user);
  if (row < 0) return -1004;
  const std::span<const std::uint8_t> f = user ? user_area : standard;
  const std::size_t slot = 128 + 3 * (static_cast<std::size_t>(row) * 188 + static_cast<std::size_t>(position));
  if (slot + 3 > f.size()) return -1004;
  const std::size_t offset = std::size_t{f[slot]} << 16 | std::size_t{f[slot + 1]} << 8 | f[slot + 2];
  if (offset == 0 || offset >= f.size()) return -1004;
  int x = 0, y = 0, count = 0;
  std::size_t i = offset + 1;
  for (unsigned c = 0; c < f[offset]; ++c) {
    if (i >= f.size()) return -1004;
    const std::uint8_t b = f[i++];
    const int k = b & 0x0F;
    const int operation = (b >> 4) & 7;
    if (operation == 0) x = k;
    else if (operation == 1) y = k;
    else if (operation == 2) {
      if (i >= f.size()) return -1004;
      x = k;
      y = f[i++] >> 4;
    } else if (operation == 3 || operation == 4) {
      y += (operation == 3 ? 1 : -1) * std::abs(x - k);
      x = k;
    }
    if (count == kRoom) return -1004;
    out[static_cast<std::size_t>(count++)] = NlsStrokePoint{x / 15.0, y / 15.0, 0.0, (b & 0x80) ? 1.0 : 0.0};
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* p = data;
  const std::uint8_t* end = data + size;
  const auto flags = qz::fuzz::read<std::uint8_t>(p, end);
  const auto files = qz::fuzz::split_files(p, end, 2);
  const bool no_standard = (flags & 3) == 1, no_user_area = (flags & 3) == 2;
  const std::string standard = qz::fuzz::write_file("QZNLS/OFS.FNT", files[0].data(), files[0].size());
  const std::string user_area = qz::fuzz::write_file("QZNLS/OFSUSR.FNT", files[1].data(), files[1].size());
  OffsetFont font;
  const int opened = font.open(no_standard ? standard + "X" : standard, no_user_area ? user_area + "X" : user_area);
  const int expected = no_standard ? -1001 : no_user_area ? -1006 : 0;
  if (opened != expected) qz::fuzz::finding("open gives %d, not %d", opened, expected);
  if (opened != 0) return 0;
  std::vector<NlsStrokePoint> points(kRoom), plain;
  for (unsigned first : {0x81u, 0x88u, 0x9Fu, 0xE0u, 0xEAu, 0xF0u, 0xF2u, 0xF3u, 0xFAu, 0xFCu, 0xFDu})
    for (unsigned second = 0x3F; second <= 0xFD; ++second) {
      const unsigned code = first << 8 | second;
      PointSink sink(points.data(), kRoom, 15.0, 15.0);
      const int got = font.strokes(code, sink);
      const int want = plain_read(files[0], files[1], code, plain);
      if (got != want) qz::fuzz::finding("code %04X gives %d, the file holds %d", code, got, want);
      for (int i = 0; i < got; ++i) {
        const NlsStrokePoint& a = points[static_cast<std::size_t>(i)];
        const NlsStrokePoint& b = plain[static_cast<std::size_t>(i)];
        if (a.x != b.x || a.y != b.y || a.pen != b.pen) qz::fuzz::finding("code %04X: point %d differs", code, i);
      }
    }
  return 0;
}
