// Fuzzes the segmented font readers: the record decoders of both kinds on
// the input, and a font of five files of its own opened as the point font
// (kind 4) or the curve font (kind 5).
//
// Input: byte 0 flags (bit 0 kind 5, else kind 4; bit 1 the index files are
// padded with zeros to their full count of entries; bit 2 data file C is
// missing), then the five files as fuzz_input.h splits them: index 1,
// index 2, data files A, B and C.
//
// Oracle: the open refuses a short index (-1001) and a missing data file
// (-1002), a failed preload (-1002) only when a record lies past its file,
// and else opens; every character read through the preload gives
// the points of its record read straight from the input's data file, or
// -1004 (never more than the room); the decoders keep to their formats:
// kind 4 coordinates within 0-127 and 0-255, kind 5 within the 14-bit
// range and never the same point twice in a row.
//
// Workload: index files of up to 47 KB and data files of some kilobytes;
// about fifty characters per input.
#include <cstdint>
#include <span>
#include <vector>

#include "QZNLS/nls/font_readers.h"
#include "fuzz_files.h"
#include "fuzz_input.h"

namespace {

using namespace qz::nls::fonts;

constexpr int kRoom = NLS_STROKE_POINTS_MAX;

void check_decoders(std::span<const std::uint8_t> record) {
  std::vector<NlsStrokePoint> points(kRoom);
  PointSink point(points.data(), kRoom, 1.0, 1.0);
  decode_point_record(record, point);
  for (int i = 0; i < point.count(); ++i) {
    const NlsStrokePoint& q = points[static_cast<std::size_t>(i)];
    if (q.x < 0 || q.x > 127 || q.y < 0 || q.y > 255) qz::fuzz::finding("kind 4 point %d out of range", i);
  }
  PointSink curve(points.data(), kRoom, 1.0, 1.0);
  decode_curve_record(record, curve);
  for (int i = 0; i < curve.count(); ++i) {
    const NlsStrokePoint& q = points[static_cast<std::size_t>(i)];
    if (q.x < 0 || q.x > 0x3FFF || q.y < 0 || q.y > 0x3FFF) qz::fuzz::finding("kind 5 point %d out of range", i);
    if (i > 0 && q.x == points[static_cast<std::size_t>(i - 1)].x && q.y == points[static_cast<std::size_t>(i - 1)].y)
      qz::fuzz::finding("kind 5 point %d repeats the one before", i);
  }
}

// The record of a character's index straight from the files: index 1
// entries select file A or B by the offset's top bit, index 2 entries
// file C; empty when the length is 0 or the record lies past its file.
bool plain_record(const std::vector<std::uint8_t> (&index)[2], const std::span<const std::uint8_t> (&files)[3],
                  unsigned i, std::span<const std::uint8_t>& out) {
  const bool first = i < static_cast<unsigned>(SegmentedFont::kFirstEntries);
  const std::uint8_t* e = index[first ? 0 : 1].data() + 6 * (first ? i : i - SegmentedFont::kFirstEntries);
  std::uint32_t offset = be32(e);
  const unsigned length = be16(e + 4);
  int file = 2;
  if (first) {
    file = (offset & 0x80000000u) ? 1 : 0;
    offset &= 0x7FFFFFFFu;
  }
  if (length == 0 || std::uint64_t{offset} + length > files[file].size()) return false;
  out = files[file].subspan(offset, length);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_decoders({data, size});
  const std::uint8_t* p = data;
  const std::uint8_t* end = data + size;
  const auto flags = qz::fuzz::read<std::uint8_t>(p, end);
  const auto parts = qz::fuzz::split_files(p, end, 5);
  const int kind = (flags & 1) ? 5 : 4;
  const bool pad = (flags & 2) != 0, no_c = (flags & 4) != 0;
  const std::size_t need[2] = {6u * SegmentedFont::kFirstEntries, 6u * SegmentedFont::kSecondEntries};
  std::vector<std::uint8_t> index[2];
  const char* const names[5] = {"1.IDX", "2.IDX", "A.DAT", "B.DAT", "C.DAT"};
  const std::string stem = kind == 5 ? "SEG/SEGC" : "SEG/SEGP";
  for (int k = 0; k < 2; ++k) {
    index[k].assign(parts[k].begin(), parts[k].end());
    if (pad && index[k].size() < need[k]) index[k].resize(need[k], 0);
    qz::fuzz::write_file(stem + names[k], index[k].data(), index[k].size());
  }
  const std::span<const std::uint8_t> files[3] = {parts[2], parts[3], parts[4]};
  for (int f = 0; f < 3; ++f) qz::fuzz::write_file(stem + names[2 + f], files[f].data(), files[f].size());
  if (no_c) std::remove((qz::fuzz::scratch_root() + "/" + stem + names[4]).c_str());

  SegmentedFont font;
  const int opened = font.open("F:\\SEG", kind);
  const bool short_index = index[0].size() < need[0] || index[1].size() < need[1];
  const int expected = short_index ? -1001 : no_c ? -1002 : 0;
  // A preload fails (-1002) only for a record that lies past its file.
  bool past_end = false;
  for (unsigned i = 0; !short_index && i < SegmentedFont::kFirstEntries + SegmentedFont::kSecondEntries; ++i) {
    std::span<const std::uint8_t> record;
    const bool first = i < static_cast<unsigned>(SegmentedFont::kFirstEntries);
    const std::uint8_t* e = index[first ? 0 : 1].data() + 6 * (first ? i : i - SegmentedFont::kFirstEntries);
    if (be16(e + 4) != 0 && !plain_record(index, files, i, record)) past_end = true;
  }
  if (opened != expected && !(expected == 0 && opened == -1002 && past_end))
    qz::fuzz::finding("open gives %d, not %d", opened, expected);
  if (opened != 0) return 0;
  const double cell = kind == 5 ? 255.0 : 31.0;
  std::vector<NlsStrokePoint> points(kRoom), plain(kRoom);
  // Characters on both sides of the preload limits (indexes 1,410 and
  // 4,418), in file B's and in index 2's range, and invalid ones.
  for (unsigned code : {0x8140u, 0x889Eu, 0x889Fu, 0x88A0u, 0x8260u, 0x9386u, 0x9388u, 0x9FFCu, 0xE040u, 0xEAA4u,
                        0xEA9Eu, 0x8141u, 0x813Fu, 0x0041u})
    for (unsigned k = 0; k < 4; ++k) {
      const unsigned c = code + k;
      PointSink sink(points.data(), kRoom, cell, cell);
      const int got = font.strokes(c, sink);
      int want = -1004;
      const int jis = NLS_code_SJIStoJIS(static_cast<int>(c));
      const int row = (jis >> 8) & 0xFF, column = jis & 0xFF;
      std::span<const std::uint8_t> record;
      PointSink reference(plain.data(), kRoom, cell, cell);
      if (row >= 0x21 && column >= 0x21 && column <= 0x7E) {
        const unsigned i = static_cast<unsigned>((row - 0x21) * 94 + (column - 0x21));
        if (i < static_cast<unsigned>(SegmentedFont::kFirstEntries + SegmentedFont::kSecondEntries) &&
            plain_record(index, files, i, record)) {
          if (kind == 5) decode_curve_record(record, reference);
          else decode_point_record(record, reference);
          want = reference.result();
        }
      }
      if (got != want) qz::fuzz::finding("code %04X gives %d, its record %d", c, got, want);
      for (int i = 0; i < got; ++i)
        if (points[static_cast<std::size_t>(i)].x != plain[static_cast<std::size_t>(i)].x ||
            points[static_cast<std::size_t>(i)].y != plain[static_cast<std::size_t>(i)].y ||
            points[static_cast<std::size_t>(i)].pen != plain[static_cast<std::size_t>(i)].pen)
          qz::fuzz::finding("code %04X: point %d differs from its record's", c, i);
    }
  return 0;
}
