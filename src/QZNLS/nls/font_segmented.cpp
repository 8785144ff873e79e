// The segmented stroke fonts: a point font (kind 4) and a curve font (kind 5).
//
// Files (in the font's directory, names in font_data.h): index 1 with 7,802
// and index 2 with 1,692 entries of six bytes (a 32-bit offset whose top bit
// selects data file B instead of A for index 1, then a 16-bit length; 0 = no
// strokes); data files A, B and C (C holds the records of index 2). A
// character's index is (JIS row - 0x21) x 94 + (JIS cell - 0x21).
//
// Preload: the leading parts of the data files, in this order, as far as
// 120,000 bytes reach: file A up to the end of the records of indexes below
// 1,410, then on up to the end of those below 4,418, then file B and file C
// up to the end of their last records. A record inside a preloaded part is
// copied from memory, any other is read from its file.
//
// Kind 4 record: from byte 4, pairs (b1, b2) up to the pair 0x00, 0xFF: x =
// b1 & 0x7F, y = b2, pen up (move) when b1 has bit 0x80.
// Kind 5 record: 16-bit items from byte 16. A pair of items neither of
// which has bit 15 set begins a cubic Bezier curve of six items from the
// previous point through (1, 2) and (3, 4) to (5, 6) (low 14 bits); it is
// drawn as n points, n = distance / 9 held between 3 and 50, at t = (k - 1) /
// (n - 1) by de Casteljau, truncated. Any other pair is one point with its
// low 14 bits, pen up when x has bit 15 and y has not. A point equal to the
// one before is skipped.
#include <algorithm>
#include <cmath>

#include "QZNLS/nls/font_data.h"
#include "QZNLS/nls/font_readers.h"

namespace qz::nls::fonts {
namespace {

struct IndexEntry {
  int file;             // 0 A, 1 B, 2 C
  std::uint32_t offset;
  unsigned length;
};

IndexEntry entry_at(const Bytes (&index)[2], unsigned i) {
  const bool first = i < static_cast<unsigned>(SegmentedFont::kFirstEntries);
  const std::uint8_t* p = index[first ? 0 : 1].data.get() + 6 * (first ? i : i - SegmentedFont::kFirstEntries);
  const std::uint32_t raw = be32(p);
  if (!first) return {2, raw, be16(p + 4)};
  return {(raw & 0x80000000u) ? 1 : 0, raw & 0x7FFFFFFFu, be16(p + 4)};
}

std::string join(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += name;
  return path;
}

}  // namespace

int SegmentedFont::open(const std::string& directory, int kind) {
  kind_ = kind;
  parts_.clear();
  preload_used_ = 0;
  const auto& names = kind == 5 ? kSegmentedCurveFiles : kSegmentedPointFiles;
  preload_ = allocate(kPreloadBytes);
  if (!preload_) return -3;
  const std::size_t need[2] = {6u * kFirstEntries, 6u * kSecondEntries};
  for (int k = 0; k < 2; ++k) {
    if (read_whole(join(directory, names[static_cast<std::size_t>(k)]), index_[k], 1u << 20) != ReadStatus::kOk ||
        index_[k].size < need[k])
      return -1001;
  }
  for (int f = 0; f < 3; ++f) paths_[f] = join(directory, names[static_cast<std::size_t>(2 + f)]);
  // The extents of the parts to preload.
  auto extent = [this](int file, unsigned below) {
    std::uint64_t end = 0;
    const unsigned from = file == 2 ? kFirstEntries : 0;
    const unsigned to = file == 2 ? kFirstEntries + kSecondEntries : std::min<unsigned>(below, kFirstEntries);
    for (unsigned i = from; i < to; ++i) {
      const IndexEntry e = entry_at(index_, i);
      if (e.file == file && e.length > 0) end = std::max<std::uint64_t>(end, std::uint64_t{e.offset} + e.length);
    }
    return end;
  };
  const std::pair<int, std::uint64_t> plan[4] = {
      {0, extent(0, 1410)}, {0, extent(0, 4418)}, {1, extent(1, kFirstEntries)}, {2, extent(2, 0)}};
  std::size_t loaded[3] = {0, 0, 0};
  for (int f = 0; f < 3; ++f) {
    File file = open_read(paths_[f]);
    if (!file) return -1002;
    for (const auto& [which, end] : plan) {
      if (which != f || end <= loaded[f]) continue;
      const std::size_t room = kPreloadBytes - preload_used_;
      const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(end - loaded[f], room));
      if (take == 0) continue;
      if (!read_at(file.get(), static_cast<std::int64_t>(loaded[f]),
                   std::span<std::uint8_t>(preload_.get() + preload_used_, take)))
        return -1002;
      if (!parts_.empty() && parts_.back().file == f) parts_.back().length += take;
      else parts_.push_back(Part{f, take, preload_used_});
      preload_used_ += take;
      loaded[f] += take;
    }
  }
  return 0;
}

bool SegmentedFont::record(unsigned index, std::vector<std::uint8_t>& out) const {
  const IndexEntry e = entry_at(index_, index);
  if (e.length == 0) return false;
  out.assign(e.length, 0);
  for (const Part& p : parts_) {
    if (p.file == e.file && std::uint64_t{e.offset} + e.length <= p.length) {
      std::copy_n(preload_.get() + p.at + e.offset, e.length, out.begin());
      return true;
    }
  }
  File file = open_read(paths_[e.file]);
  return file && read_at(file.get(), e.offset, std::span<std::uint8_t>(out.data(), out.size()));
}

void decode_point_record(std::span<const std::uint8_t> r, PointSink& sink) {
  for (std::size_t i = 4; i + 1 < r.size(); i += 2) {
    if (r[i] == 0x00 && r[i + 1] == 0xFF) return;
    sink.add(r[i] & 0x7F, r[i + 1], (r[i] & 0x80) == 0);
    if (sink.overflow()) return;
  }
}

void decode_curve_record(std::span<const std::uint8_t> r, PointSink& sink) {
  std::vector<unsigned> items;
  for (std::size_t i = 16; i + 1 < r.size(); i += 2) items.push_back(be16(&r[i]));
  int px = 0, py = 0;          // previous point of the stream
  bool have_last = false;      // a point was written
  int lx = 0, ly = 0;          // the point written last
  auto put = [&](int x, int y, bool pen) {
    if (have_last && x == lx && y == ly) return;
    sink.add(x, y, pen);
    have_last = true;
    lx = x;
    ly = y;
  };
  for (std::size_t i = 0; i + 1 < items.size() && !sink.overflow();) {
    const unsigned a = items[i], b = items[i + 1];
    if ((a & 0x8000) == 0 && (b & 0x8000) == 0) {
      if (i + 6 > items.size()) return;
      const double cx[4] = {double(px), double(a & 0x3FFF), double(items[i + 2] & 0x3FFF), double(items[i + 4] & 0x3FFF)};
      const double cy[4] = {double(py), double(b & 0x3FFF), double(items[i + 3] & 0x3FFF), double(items[i + 5] & 0x3FFF)};
      const double distance = std::hypot(cx[3] - cx[0], cy[3] - cy[0]);
      const int n = std::clamp(static_cast<int>(distance / 9.0), 3, 50);
      for (int k = 1; k <= n; ++k) {
        const double t = static_cast<double>(k - 1) / (n - 1);
        double qx[4], qy[4];
        std::copy_n(cx, 4, qx);
        std::copy_n(cy, 4, qy);
        for (int level = 3; level > 0; --level)
          for (int j = 0; j < level; ++j) {
            qx[j] = qx[j] + (qx[j + 1] - qx[j]) * t;
            qy[j] = qy[j] + (qy[j + 1] - qy[j]) * t;
          }
        put(static_cast<int>(qx[0]), static_cast<int>(qy[0]), true);
      }
      px = static_cast<int>(cx[3]);
      py = static_cast<int>(cy[3]);
      i += 6;
    } else {
      px = static_cast<int>(a & 0x3FFF);
      py = static_cast<int>(b & 0x3FFF);
      put(px, py, !((a & 0x8000) && !(b & 0x8000)));
      i += 2;
    }
  }
}

int SegmentedFont::strokes(unsigned code, PointSink& sink) const {
  const int jis = NLS_code_SJIStoJIS(static_cast<int>(code));
  const int row = (jis >> 8) & 0xFF, cell = jis & 0xFF;
  if (row < 0x21 || cell < 0x21 || cell > 0x7E) return -1004;
  const unsigned index = static_cast<unsigned>((row - 0x21) * 94 + (cell - 0x21));
  if (index >= static_cast<unsigned>(kFirstEntries + kSecondEntries) || !preload_) return -1004;
  std::vector<std::uint8_t> r;
  if (!record(index, r)) return -1004;
  const std::span<const std::uint8_t> view(r.data(), r.size());
  if (kind_ == 5) decode_curve_record(view, sink);
  else decode_point_record(view, sink);
  return sink.result();
}

}  // namespace qz::nls::fonts
