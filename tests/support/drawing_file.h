// Drawing-file builder for tests and the fuzz corpus: the bytes of a stored
// drawing (20-byte header, 400-byte parameter block, model word, header and
// data arrays) in either byte order, plain or with the arrays in the
// application-data records 5001 and 5002; and the words of a model to put
// in it.
//
// Workload: small drawings, built once per test case.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "qzincl.h"
#include "qzmlt.h"

namespace qz::test {

using FileBytes = std::vector<unsigned char>;

// What the builder puts in a drawing file.
struct DrawingFileLayout {
  std::vector<std::int32_t> header;  // header words 1 to end - 1
  std::vector<std::int32_t> data;    // data words 1 to end - 1
  std::int32_t model_word = 1;       // MODEL word 3 of the model
  bool little_endian = false;        // numbers little-endian, bit 0x80 of byte 0 set
  bool compressed = false;           // arrays in records 5001 and 5002, ends 1 in the header
  std::int32_t parameter_length = 400;
  std::int32_t reserved = 0;
  std::optional<std::int32_t> header_end;  // header end written instead of the real one
  std::optional<std::int32_t> data_end;    // data end written instead of the real one
  std::optional<std::int32_t> total;       // total length written instead of the real one
  // The parameter block; the plot integers and doubles below are written
  // over offsets 224 to 319 in the file's byte order.
  std::array<unsigned char, 400> block{};
  std::array<std::int32_t, 2> plot_ints{};
  std::array<double, 11> plot_doubles{};

  DrawingFileLayout() {
    std::memcpy(&block[20], "PART1               ", 20);
    std::memcpy(&block[60], "30", 2);
    block[64] = 'N';
    block[65] = '1';
    block[66] = ' ';
    block[67] = ' ';
    std::memset(&block[84], ' ', 100);
    std::memset(&block[320], ' ', 20);
  }
};

// The file and its two records (empty unless compressed).
struct DrawingFileImage {
  FileBytes file;
  FileBytes record5001;
  FileBytes record5002;
};

namespace drawing_file_detail {
inline void put32(unsigned char* p, std::uint32_t v, bool little) {
  for (int i = 0; i < 4; ++i) {
    const int shift = little ? 8 * i : 8 * (3 - i);
    p[i] = static_cast<unsigned char>(v >> shift);
  }
}
inline FileBytes words_bytes(const std::vector<std::int32_t>& words, bool little) {
  FileBytes b(4 * words.size());
  for (std::size_t i = 0; i < words.size(); ++i) put32(&b[4 * i], static_cast<std::uint32_t>(words[i]), little);
  return b;
}
}  // namespace drawing_file_detail

inline DrawingFileImage build_drawing_file(const DrawingFileLayout& s) {
  using drawing_file_detail::put32;
  const bool le = s.little_endian;
  const auto hend = static_cast<std::uint32_t>(s.header.size() + 1);
  const auto dend = static_cast<std::uint32_t>(s.data.size() + 1);
  DrawingFileImage img;
  FileBytes& f = img.file;
  f.assign(424, 0);
  put32(&f[0], s.total ? static_cast<std::uint32_t>(*s.total) : 424 + 4 * (hend - 1) + 4 * (dend - 1), false);
  if (le) f[0] |= 0x80;
  put32(&f[4], static_cast<std::uint32_t>(s.parameter_length), le);
  put32(&f[8], s.header_end ? static_cast<std::uint32_t>(*s.header_end) : (s.compressed ? 1 : hend), le);
  put32(&f[12], s.data_end ? static_cast<std::uint32_t>(*s.data_end) : (s.compressed ? 1 : dend), le);
  put32(&f[16], static_cast<std::uint32_t>(s.reserved), le);
  std::memcpy(&f[20], s.block.data(), 400);
  for (std::size_t i = 0; i < 2; ++i) put32(&f[20 + 224 + 4 * i], static_cast<std::uint32_t>(s.plot_ints[i]), le);
  for (std::size_t i = 0; i < 11; ++i) {
    std::uint32_t half[2];
    std::memcpy(half, &s.plot_doubles[i], 8);  // the double as this machine's two words
    if (i == 0) {
      for (auto& h : half) h = (h & 0xFFFFu) | 0xFDEA0000u;  // the writer's marker
    }
    for (std::size_t k = 0; k < 2; ++k) put32(&f[20 + 232 + 8 * i + 4 * k], half[k], le);
  }
  put32(&f[420], static_cast<std::uint32_t>(s.model_word), le);
  FileBytes h = drawing_file_detail::words_bytes(s.header, le), d = drawing_file_detail::words_bytes(s.data, le);
  if (s.compressed) {
    img.record5001 = h;
    img.record5002 = d;
  } else {
    f.insert(f.end(), h.begin(), h.end());
    f.insert(f.end(), d.begin(), d.end());
  }
  return img;
}

// The header words 1 to end - 1 and data words 1 to end - 1 of open model
// m, and its MODEL word 3, into a layout.
inline void take_model(DrawingFileLayout& s, int m) {
  const ModelSlot& slot = *MD.slot(m);
  const WordBlock<64>& w = *qz::mlt::model_words(m);
  s.header.assign(slot.header_block, slot.header_block + (w.word(4) - 1));
  s.data.assign(slot.data_block, slot.data_block + (w.word(2) - 1));
  s.model_word = w.word(3) > 0 ? w.word(3) : 1;
}

}  // namespace qz::test
