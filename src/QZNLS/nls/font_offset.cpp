// The offset font: standard characters and user-area characters, each file
// held in memory whole.
//
// Position of a Shift-JIS character: first byte 0x81-0x9F rows 0-30,
// 0xE0-0xEA rows 31-41, 0xFA-0xFC rows 42-44 of the standard file; 0xF0-0xF2,
// and 0xF3 with a second-byte position up to 93, rows 0-3 of the user-area
// file; 0xF3 with a position from 94 is row 45 of the standard file. Second
// byte 0x40-0x7E positions 0-62, 0x80-0xFC positions 63-187. Index = row x
// 188 + position; at byte 128 + 3 x index a three-byte offset (0 = none) to
// a count byte n and n commands. A command byte: bit 0x80 the pen, bits 4-6
// the operation, k the low four bits: 0 x = k; 1 y = k; 2 x = k and y = the
// high four bits of the next byte; 3 y += |x - k|, x = k; 4 y -= |x - k|,
// x = k; others leave the point. One point per command.
#include <cstdlib>

#include "QZNLS/nls/font_readers.h"

namespace qz::nls::fonts {
namespace {
constexpr std::size_t kFileLimit = 16u << 20;  // larger files are refused as damaged
}  // namespace

int OffsetFont::open(const std::string& standard, const std::string& user_area) {
  files_[0] = Bytes{};
  files_[1] = Bytes{};
  switch (read_whole(standard, files_[0], kFileLimit)) {
    case ReadStatus::kOk: break;
    case ReadStatus::kMissing: return -1001;
    case ReadStatus::kNoMemory: return -3;
    default: return -1002;
  }
  switch (read_whole(user_area, files_[1], kFileLimit)) {
    case ReadStatus::kOk: break;
    case ReadStatus::kMissing: files_[0] = Bytes{}; return -1006;
    case ReadStatus::kNoMemory: files_[0] = Bytes{}; return -3;
    default: files_[0] = Bytes{}; return -1007;
  }
  return 0;
}

bool OffsetFont::locate(unsigned code, int& file, int& index) {
  const unsigned first = (code >> 8) & 0xFF, second = code & 0xFF;
  int position;
  if (second >= 0x40 && second <= 0x7E) position = static_cast<int>(second) - 0x40;
  else if (second >= 0x80 && second <= 0xFC) position = static_cast<int>(second) - 0x80 + 63;
  else return false;
  int row;
  file = 0;
  if (first >= 0x81 && first <= 0x9F) row = static_cast<int>(first) - 0x81;
  else if (first >= 0xE0 && first <= 0xEA) row = static_cast<int>(first) - 0xE0 + 31;
  else if (first >= 0xFA && first <= 0xFC) row = static_cast<int>(first) - 0xFA + 42;
  else if (first >= 0xF0 && first <= 0xF2) { row = static_cast<int>(first) - 0xF0; file = 1; }
  else if (first == 0xF3 && position <= 93) { row = 3; file = 1; }
  else if (first == 0xF3) row = 45;
  else return false;
  index = row * 188 + position;
  return true;
}

int OffsetFont::strokes(unsigned code, PointSink& sink) const {
  int file = 0, index = 0;
  if (!locate(code, file, index)) return -1004;
  const Bytes& f = files_[file];
  const std::size_t at = 128 + 3 * static_cast<std::size_t>(index);
  if (!f.data || at + 3 > f.size) return -1004;
  const std::uint8_t* p = f.data.get();
  const std::size_t offset = static_cast<std::size_t>(p[at]) << 16 | static_cast<std::size_t>(p[at + 1]) << 8 | p[at + 2];
  if (offset == 0 || offset >= f.size) return -1004;
  const unsigned n = p[offset];
  std::size_t i = offset + 1;
  int x = 0, y = 0;
  for (unsigned c = 0; c < n; ++c) {
    if (i >= f.size) return -1004;
    const std::uint8_t b = p[i++];
    const int k = b & 0x0F;
    switch ((b >> 4) & 0x07) {
      case 0: x = k; break;
      case 1: y = k; break;
      case 2:
        if (i >= f.size) return -1004;
        x = k;
        y = p[i++] >> 4;
        break;
      case 3: y += std::abs(x - k); x = k; break;
      case 4: y -= std::abs(x - k); x = k; break;
      default: break;
    }
    sink.add(x, y, (b & 0x80) != 0);
  }
  return sink.result();
}

}  // namespace qz::nls::fonts
