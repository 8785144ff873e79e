// Readers of the stroke font files and of the code and pair tables of
// national language support. Each reader owns what it opened and checks
// every offset and count it takes from a file against the file's size, so a
// damaged file yields no strokes (-1004 or 0) and never a read outside it.
//
// Codes given to the readers are first-byte-high (0x889F is the Shift-JIS
// character 0x88, 0x9F).
//
// Workload: a few thousand characters per redraw of a text-heavy drawing;
// the system font keeps the strokes of recent characters in a small cache.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "QZNLS/nls/font_files.h"
#include "qznls.h"

namespace qz::nls::fonts {

// Decodes a point stream of the system font (symbol = false) or of the
// tolerance symbol font (symbol = true) into the sink: a byte with bit 0x80
// is a control byte (0x20 pen down, 0x10 relative coordinates), other bytes
// come in x, y pairs; a relative coordinate with bit 0x40 is negative. A
// lone last byte is ignored.
void decode_point_stream(std::span<const std::uint8_t> stream, PointSink& sink, bool symbol);

// The system font (kind 0): highest code, offsets, and the strokes of a code
// read on demand through a cache of 100 entries in 8,000 bytes kept from
// least to most recently used.
class SystemFont {
 public:
  static constexpr std::size_t kCacheBytes = 8000;
  static constexpr std::size_t kCacheEntries = 100;

  // Opens the font file and reads its offset table; false when the file
  // cannot be opened or its table is short.
  bool open(const std::string& path);
  void close();
  bool is_open() const { return static_cast<bool>(file_); }
  // Strokes of `code` into the sink (coordinates in font units 0 to 127).
  // Unknown codes (font closed, above the highest code, offset -1) give the
  // replacement strokes. Result the sink's result, or -1004 for a damaged
  // record.
  int strokes(unsigned code, PointSink& sink);
  // Codes held in the cache, from least to most recently used (for tests).
  std::vector<unsigned> cached_codes() const;

 private:
  struct Entry {
    unsigned code = 0;
    std::size_t offset = 0;  // first byte in the buffer
    std::size_t length = 0;  // stream bytes
  };
  std::size_t used_bytes() const;
  void evict_oldest();

  File file_;
  unsigned highest_ = 0;
  std::vector<std::int32_t> offsets_;  // per code 0 to highest
  std::array<std::uint8_t, kCacheBytes> buffer_{};
  std::vector<Entry> entries_;  // least recently used first
};

// The tolerance symbol font: the system font's layout in the machine's byte
// order, read whole (at most 65,536 bytes).
class SymbolFont {
 public:
  // 0 loaded; -4 the file cannot be opened; -5 short, damaged or too large;
  // -3 no memory.
  int load(const std::string& path);
  bool loaded() const { return static_cast<bool>(bytes_.data); }
  // Strokes of `code` into points (room for `max`); 0 when none or damaged.
  int strokes(unsigned code, NlsSymbolPoint* points, int max) const;

 private:
  Bytes bytes_;
  unsigned highest_ = 0;
};

// The offset font (kind 3): the standard and the user-area file, read whole.
class OffsetFont {
 public:
  // 0; -1001 / -1002 the standard file cannot be opened / read; -1006 /
  // -1007 the user-area file; -3 no memory.
  int open(const std::string& standard, const std::string& user_area);
  // Strokes of a Shift-JIS code (coordinates 0 to 15); -1004 for an invalid
  // position, no strokes or a damaged record.
  int strokes(unsigned code, PointSink& sink) const;
  // Which file and index a Shift-JIS code lies at: file 0 standard, 1 user
  // area; false for an invalid position.
  static bool locate(unsigned code, int& file, int& index);

 private:
  Bytes files_[2];
};

// The segmented fonts (kind 4 point, kind 5 curve): two index files and three
// data files in one directory, with the leading parts of the data files
// preloaded into 120,000 bytes.
class SegmentedFont {
 public:
  static constexpr int kFirstEntries = 7802;
  static constexpr int kSecondEntries = 1692;
  static constexpr std::size_t kPreloadBytes = 120000;

  // 0; -3 no memory; -1001 an index file cannot be opened or is short; -1002
  // a data file cannot be opened or preloaded.
  int open(const std::string& directory, int kind);
  // Strokes of a Shift-JIS code; -1004 for no strokes or a damaged record.
  int strokes(unsigned code, PointSink& sink) const;

 private:
  struct Part {
    int file = 0;                // 0 A, 1 B, 2 C
    std::size_t length = 0;      // preloaded leading bytes of the file
    std::size_t at = 0;          // their place in the preload buffer
  };
  bool record(unsigned index, std::vector<std::uint8_t>& out) const;

  int kind_ = 4;
  std::string paths_[3];         // data files A, B, C
  Bytes index_[2];
  HeapBuffer preload_;
  std::size_t preload_used_ = 0;
  std::vector<Part> parts_;
};

// Expands a kind-5 record into the sink (see the source for the format).
void decode_curve_record(std::span<const std::uint8_t> record, PointSink& sink);
// Decodes a kind-4 record.
void decode_point_record(std::span<const std::uint8_t> record, PointSink& sink);
// Strokes of a Shift-JIS code from an open indexed file set (kind 2).
int indexed_strokes(NlsIxBlock* block, unsigned code, PointSink& sink);

// ---- tables ----

// A code table: 256 codes in memory order, one per single-byte character.
struct CodeTable {
  bool loaded = false;
  std::array<std::uint16_t, 256> codes{};
};
// Reads a code table file: 256 lines of one hexadecimal number each; the
// table counts as loaded only when all 256 were read.
CodeTable read_code_table(const std::string& path);

// Stroke pairs: positions row x 100 + cell.
using StrokePairs = std::vector<std::pair<int, int>>;
inline constexpr std::size_t kMaxStrokePairs = 100;
// Reads the stroke pair file (lines of two decimal numbers; at most 100).
StrokePairs read_stroke_pairs(const std::string& path);

// User code files, into the user code block NLSUCD. Results as the
// initialisation reports them: 0; -4 missing; -5 short; -1005 too many
// entries; -3 no memory.
int read_user_code_table(const std::string& path);
int read_user_tables(const std::string& first, const std::string& second, Bytes (&tables)[2]);
int read_user_pairs(const std::string& path);

}  // namespace qz::nls::fonts
