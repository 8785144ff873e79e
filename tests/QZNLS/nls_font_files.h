// Generators of synthetic national-language files for the tests: the system
// font, the tolerance symbol font, the offset, segmented and indexed user
// fonts, code tables, stroke pair and user code files; and a fixture that
// maps a drive onto a fresh temporary directory and points the file-name
// settings (NLSFIL) at it.
//
// All fonts here are made up: each character's strokes are chosen by the
// test that reads them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "qzincl_nls.h"
#include "qznls.h"
#include "support/scratch_folder.h"
#include "winkrnl.h"

namespace qz::test::nlsfiles {

using Bytes = std::vector<std::uint8_t>;

inline void put16be(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
inline void put32be(Bytes& b, std::uint32_t v) {
  put16be(b, v >> 16);
  put16be(b, v & 0xFFFF);
}
inline void put16le(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32le(Bytes& b, std::uint32_t v) {
  put16le(b, v & 0xFFFF);
  put16le(b, v >> 16);
}
inline void set32be(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// System font (big-endian) or symbol font (little-endian): highest code,
// offsets, then per code a length that counts itself and the point stream.
inline Bytes stroke_font(const std::map<unsigned, Bytes>& streams, unsigned highest, bool little_endian = false) {
  Bytes head, data;
  auto p16 = little_endian ? put16le : put16be;
  auto p32 = little_endian ? put32le : put32be;
  p16(head, highest);
  for (unsigned c = 0; c <= highest; ++c) {
    const auto it = streams.find(c);
    if (it == streams.end()) {
      p32(head, 0xFFFFFFFFu);
      continue;
    }
    p32(head, static_cast<std::uint32_t>(data.size()));
    p16(data, static_cast<unsigned>(it->second.size() + 2));
    data.insert(data.end(), it->second.begin(), it->second.end());
  }
  head.insert(head.end(), data.begin(), data.end());
  return head;
}

// Offset font file: 128 header bytes, three-byte offsets by index, then per
// character a count byte and its commands.
inline Bytes offset_font(const std::map<int, Bytes>& commands, int indexes = 46 * 188) {
  Bytes b(128 + 3 * static_cast<std::size_t>(indexes), 0);
  for (const auto& [index, cmds] : commands) {
    const std::size_t offset = b.size();
    const std::size_t at = 128 + 3 * static_cast<std::size_t>(index);
    b[at] = static_cast<std::uint8_t>(offset >> 16);
    b[at + 1] = static_cast<std::uint8_t>(offset >> 8);
    b[at + 2] = static_cast<std::uint8_t>(offset);
    std::size_t n = 0;
    for (std::size_t i = 0; i < cmds.size(); ++i, ++n)
      if (((cmds[i] >> 4) & 7) == 2) ++i;  // a two-byte command
    b.push_back(static_cast<std::uint8_t>(n));
    b.insert(b.end(), cmds.begin(), cmds.end());
  }
  return b;
}

// Segmented font files: records by index (below 7,802 in data file A, or B
// when listed in `in_b`; from 7,802 in C). Files in the order of the names:
// index 1, index 2, data A, B, C.
struct SegmentedFiles {
  Bytes index1 = Bytes(6 * 7802, 0), index2 = Bytes(6 * 1692, 0), a, b, c;
};
inline SegmentedFiles segmented_font(const std::map<int, Bytes>& records, const std::vector<int>& in_b = {}) {
  SegmentedFiles f;
  for (const auto& [index, r] : records) {
    const bool b = std::find(in_b.begin(), in_b.end(), index) != in_b.end();
    Bytes& data = index >= 7802 ? f.c : b ? f.b : f.a;
    Bytes& idx = index >= 7802 ? f.index2 : f.index1;
    const std::size_t at = 6 * static_cast<std::size_t>(index >= 7802 ? index - 7802 : index);
    std::uint32_t offset = static_cast<std::uint32_t>(data.size());
    if (b) offset |= 0x80000000u;
    set32be(idx, at, offset);
    idx[at + 4] = static_cast<std::uint8_t>(r.size() >> 8);
    idx[at + 5] = static_cast<std::uint8_t>(r.size());
    data.insert(data.end(), r.begin(), r.end());
  }
  return f;
}

// Index file of an indexed font: segments with their data file type, first
// and last code and entries (entry number -> offset in the data file).
struct IxSegment {
  int type = 1;
  unsigned first = 0, last = 0;
  std::uint32_t data_size = 0;               // declared size of the data file
  std::map<int, std::uint32_t> entries;      // entry number (1-based) -> record offset
  int entry_count = 0;                       // entries in the table (-1 filled)
};
inline Bytes ix_index(const std::vector<IxSegment>& segments) {
  Bytes b(16 + 80 * segments.size(), 0);
  b[6] = static_cast<std::uint8_t>(segments.size());
  for (std::size_t s = 0; s < segments.size(); ++s) {
    const IxSegment& g = segments[s];
    const std::size_t d = 16 + 80 * s;
    b[d] = static_cast<std::uint8_t>(g.type);
    set32be(b, d + 20, g.data_size);
    b[d + 30] = static_cast<std::uint8_t>(g.first >> 8);
    b[d + 31] = static_cast<std::uint8_t>(g.first);
    b[d + 34] = static_cast<std::uint8_t>(g.last >> 8);
    b[d + 35] = static_cast<std::uint8_t>(g.last);
    set32be(b, d + 36, static_cast<std::uint32_t>(b.size()));
    for (int e = 1; e <= g.entry_count; ++e) {
      const auto it = g.entries.find(e);
      put32be(b, it == g.entries.end() ? 0xFFFFFFFFu : it->second);
    }
  }
  return b;
}
// A record of the indexed font: two bytes, the length n, n bytes.
inline Bytes ix_record(const Bytes& body) {
  Bytes r = {0, 0};
  put16be(r, static_cast<unsigned>(body.size()));
  r.insert(r.end(), body.begin(), body.end());
  return r;
}
// Strokes of an indexed-font record body: per stroke a byte count and the
// (x, y) pairs.
inline Bytes ix_strokes(const std::vector<std::vector<std::pair<int, int>>>& strokes) {
  Bytes b;
  for (const auto& s : strokes) {
    put16be(b, static_cast<unsigned>(2 * s.size()));
    for (const auto& [x, y] : s) {
      b.push_back(static_cast<std::uint8_t>(x));
      b.push_back(static_cast<std::uint8_t>(y));
    }
  }
  return b;
}

// A code table: 256 lines of hexadecimal codes.
inline std::string code_table(const std::map<int, unsigned>& codes, int lines = 256) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    const auto it = codes.find(i);
    char line[16];
    std::snprintf(line, sizeof line, "%04X\n", it == codes.end() ? static_cast<unsigned>(i) : it->second);
    text += line;
  }
  return text;
}

// A drive onto a fresh temporary directory, with the NLSFIL drive letters
// pointed at it.
class Drive {
 public:
  explicit Drive(char letter = 'N') : letter_(letter) {
    std::string tmpl = qz::test::scratch_template("qznls_");
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("cannot make " + tmpl);
    root_ = tmpl;
    std::filesystem::create_directories(root_ + "/QZNLS");
    qzk::DriveConfig d;
    d.letter = letter;
    d.root = root_;
    qzk::map_drive(d);
  }
  ~Drive() {
    qzk::unmap_drive(letter_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  Drive(const Drive&) = delete;
  Drive& operator=(const Drive&) = delete;

  // Host path of a path below the root ("QZNLS/NAME").
  std::string host(const std::string& rel) const { return root_ + "/" + rel; }
  // Drive path of it ("N:\QZNLS\NAME").
  std::string path(const std::string& rel) const {
    std::string p = std::string(1, letter_) + ":\\" + rel;
    for (char& c : p)
      if (c == '/') c = '\\';
    return p;
  }
  void write(const std::string& rel, const Bytes& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(host(rel)).parent_path());
    std::ofstream(host(rel), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
  }
  void write(const std::string& rel, const std::string& text) const { write(rel, Bytes(text.begin(), text.end())); }
  // Overwrites the bytes of an existing file in place (same file, new contents).
  void overwrite(const std::string& rel, const Bytes& bytes) const {
    std::FILE* f = std::fopen(host(rel).c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  void remove(const std::string& rel) const { std::filesystem::remove(host(rel)); }
  char letter() const { return letter_; }

  // Every NLSFIL drive letter set to this drive.
  void point_settings() const {
    for (std::size_t at : {qz::nlsfil::kUserAreaDrive, qz::nlsfil::kCodeTableDrive, qz::nlsfil::kSymbolDrive,
                           qz::nlsfil::kUserCodeDrive, qz::nlsfil::kUserTable1Drive, qz::nlsfil::kUserTable2Drive,
                           qz::nlsfil::kUserPairDrive, qz::nlsfil::kStrokePairDrive})
      NLSFIL.bytes(at, 1)[0] = static_cast<unsigned char>(letter_);
  }

 private:
  char letter_;
  std::string root_;
};

// Writes a text into an NLSFIL field (zero-filled first).
inline void set_field(std::size_t at, std::size_t length, const std::string& text) {
  auto f = NLSFIL.bytes(at, length);
  std::fill(f.begin(), f.end(), 0);
  std::memcpy(f.data(), text.data(), std::min(text.size(), length - 1));
}

}  // namespace qz::test::nlsfiles
