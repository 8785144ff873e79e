// File and memory helpers of the font readers: binary files opened
// read-only by drive path, whole-file reads with a size limit, big-endian
// numbers, heap buffers from the allocation wrappers, and the point sink
// that bounds every point list by the caller's room.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qznls.h"

namespace qz::nls::fonts {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file by drive path for reading in binary; null when it cannot be opened.
File open_read(const std::string& path);
// "X:" + kDirectory + name for a drive letter; "" when the letter is no letter.
std::string drive_path(unsigned char drive, std::string_view name);

// Heap memory of the allocation wrappers, freed with free.
struct HeapFree {
  void operator()(void* p) const { std::free(p); }
};
using HeapBuffer = std::unique_ptr<std::uint8_t[], HeapFree>;
// A zeroed buffer of `size` bytes, null when the allocation fails.
HeapBuffer allocate(std::size_t size);

// A file's bytes in a heap buffer.
struct Bytes {
  HeapBuffer data;
  std::size_t size = 0;
  std::span<const std::uint8_t> view() const { return {data.get(), size}; }
};

// Result of reading a whole file.
enum class ReadStatus { kOk, kMissing, kShort, kTooLarge, kNoMemory };
// Reads the whole file into `out` (at most `limit` bytes; a longer file is
// kTooLarge, unless `cut` asks to keep only its first `limit` bytes).
ReadStatus read_whole(const std::string& path, Bytes& out, std::size_t limit, bool cut = false);
// Reads out.size() bytes at `offset` of an open file (a positioned read,
// the stream's position and buffer untouched); false on a short read.
bool read_at(std::FILE* f, std::int64_t offset, std::span<std::uint8_t> out);

constexpr unsigned be16(const std::uint8_t* p) { return static_cast<unsigned>(p[0]) << 8 | p[1]; }
constexpr std::uint32_t be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}
constexpr unsigned le16(const std::uint8_t* p) { return static_cast<unsigned>(p[1]) << 8 | p[0]; }
constexpr std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}
// A code as characters travel (first byte low) turned first-byte-high, and back.
constexpr unsigned swap16(unsigned c) { return ((c & 0xFF) << 8) | ((c >> 8) & 0xFF); }

// Collects stroke points into the caller's array, scaled by the cell.
class PointSink {
 public:
  PointSink(NlsStrokePoint* out, int max, double cell_width, double cell_height)
      : out_(out), max_(max), width_(cell_width), height_(cell_height) {}
  // Adds a point; past the room it only marks the list as overflowed.
  void add(double x, double y, bool pen) {
    if (count_ >= max_) {
      overflow_ = true;
      return;
    }
    out_[count_++] = NlsStrokePoint{x / width_, y / height_, 0.0, pen ? 1.0 : 0.0};
  }
  int count() const { return count_; }
  bool overflow() const { return overflow_; }
  // The result of a reader: the count, or -1004 for a list that did not fit.
  int result() const { return overflow_ ? -1004 : count_; }

 private:
  NlsStrokePoint* out_;
  int max_;
  double width_, height_;
  int count_ = 0;
  bool overflow_ = false;
};

}  // namespace qz::nls::fonts
