// Fuzzes the indexed font files through the exported calls: a file set of
// its own opened with the parameters the input chooses, read by key before
// and after data files are attached (into the library's or a caller's
// buffer), then closed.
//
// Input: byte 0 the sets (bits 0-2; 0 counts as 2), the mode (bits 3-4; 3
// counts as 0), the open kind (bit 5: 0 "K", 1 "S"), attach into a
// caller's buffer (bit 6), records with the header (bit 7); byte 1 the
// style (bits 0-2) and the output size (bits 3-4: 1,024, 136, 8 or 200
// bytes); byte 2 the attach selection; byte 3 the caller's buffer in KB;
// then eight files as fuzz_input.h splits them: the header (every header
// file of the set, told apart by its first byte), the index files of the
// double-byte, user-area and single-byte sets, the data files 1, 2, 15 and
// 16.
//
// Oracle: the open refuses exactly the parameters outside its ranges (-1)
// and a short header (-3); a block open for writing refuses reads and
// attaches (-10); a read gives a documented error or a record that fits
// the output, behind the right header when asked for, whose length is the
// one its bytes 2-3 give, the rest of the output zero when the record came
// from its file; an attach into a caller's buffer uses no more than the
// buffer; strokes are -1004 or a point count within the room.
//
// Workload: files of a few tens of kilobytes; some forty reads per input.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QZNLS/nls/font_readers.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "qznls.h"

namespace {

using qz::fuzz::finding;

bool documented_error(int r) {
  for (int e : {-1, -2, -3, -6, -7, -8, -10, -11})
    if (r == e) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* p = data;
  const std::uint8_t* end = data + size;
  const auto f0 = qz::fuzz::read<std::uint8_t>(p, end);
  const auto f1 = qz::fuzz::read<std::uint8_t>(p, end);
  const auto selection = static_cast<int>(qz::fuzz::read<std::uint8_t>(p, end));
  const auto buffer_kb = static_cast<int>(qz::fuzz::read<std::uint8_t>(p, end));
  const auto files = qz::fuzz::split_files(p, end, 8);

  const int sets = (f0 & 7) == 0 ? 2 : f0 & 7;
  const int mode = ((f0 >> 3) & 3) == 3 ? 0 : (f0 >> 3) & 3;
  const int open_kind = (f0 & 0x20) ? 0 : 1;
  const bool caller_buffer = (f0 & 0x40) != 0;
  const int with_header = (f0 & 0x80) ? 1 : 0;
  const int style = f1 & 7;
  const int out_size = std::array{1024, 136, 8, 200}[(f1 >> 3) & 3];
  const int single = style + 16;

  const std::string prefix = std::string("IX/N00") + (open_kind == 1 ? 'K' : 'S');
  auto name = [&](char part, int number) {
    char text[32];
    std::snprintf(text, sizeof text, "%c%02d.%s", part, number, part == 'H' ? "FNH" : part == 'I' ? "FNI" : "FND");
    return prefix + text;
  };
  // The header files: the input's header, first byte marked by file.
  std::vector<std::uint8_t> headers[3];
  const int header_numbers[3] = {1, 15, single};
  for (int h = 0; h < 3; ++h) {
    headers[h].assign(files[0].begin(), files[0].end());
    if (!headers[h].empty()) headers[h][0] ^= static_cast<std::uint8_t>(h);
    qz::fuzz::write_file(name('H', header_numbers[h]), headers[h].data(), headers[h].size());
  }
  qz::fuzz::write_file(name('I', 1), files[1].data(), files[1].size());
  qz::fuzz::write_file(name('I', 15), files[2].data(), files[2].size());
  qz::fuzz::write_file(name('I', single), files[3].data(), files[3].size());
  const int data_numbers[4] = {1, 2, 15, 16};
  for (int d = 0; d < 4; ++d) qz::fuzz::write_file(name('D', data_numbers[d]), files[4 + d].data(), files[4 + d].size());

  NlsIxBlock* b = nullptr;
  const int number = 0;
  const int opened = NLS_strk_ixopen(&b, &number, &open_kind, &sets, &mode, &style, "F:\\IX");
  const bool bad_parameters = (sets & 1) && style > 4;
  const int expected = bad_parameters ? -1 : files[0].size() < 128 ? -3 : 0;
  if (opened != expected) finding("open (sets %d, style %d) gives %d, not %d", sets, style, opened, expected);
  if ((opened == 0) != (b != nullptr)) finding("open gives %d with a block of %p", opened, static_cast<void*>(b));
  if (opened != 0) return 0;

  std::vector<std::uint8_t> out(1024);
  std::vector<NlsStrokePoint> points(NLS_STROKE_POINTS_MAX);
  auto read_keys = [&](bool attached) {
    const int x = 0;
    struct Key {
      int kind, key;
    };
    for (const Key k : {Key{0, 0x00}, Key{0, 0x41}, Key{0, 0x7F}, Key{0, 0x80}, Key{0, 0xFF}, Key{1, 0x4040},
                        Key{1, 0x41A1}, Key{1, 0x8FA1}, Key{1, 0xB0A1}, Key{1, 0xB0FE}, Key{1, 0xB1A1}, Key{1, 0xCFD3},
                        Key{1, 0xFEFE}, Key{1, 0x80A1}, Key{1, 0x9FC0}, Key{1, 0xA0FE}}) {
      std::fill(out.begin(), out.end(), 0xA5);
      const int r = NLS_strk_ixread(&b, &k.kind, &k.key, &x, out.data(), &out_size, &with_header);
      if (mode != 0 && r != -10) finding("a read of a block open for writing gives %d", r);
      if (r <= 0) {
        if (!documented_error(r)) finding("key %04X: result %d", k.key, r);
        continue;
      }
      if (r > out_size) finding("key %04X: %d bytes into an output of %d", k.key, r, out_size);
      const int skip = with_header ? 128 : 0;
      if (with_header) {
        const bool user = k.kind == 1 && (sets & 4);
        const std::vector<std::uint8_t>& h = headers[k.kind == 0 ? 2 : user ? 1 : 0];
        if (std::memcmp(out.data(), h.data(), 128) != 0) finding("key %04X: not the header of its set", k.key);
      }
      if (r - skip < 4 || r - skip != static_cast<int>(qz::nls::fonts::be16(&out[static_cast<std::size_t>(skip) + 2])) + 4)
        finding("key %04X: %d bytes for a record whose length says otherwise", k.key, r);
      if (!attached)
        for (int i = r; i < out_size; ++i)
          if (out[static_cast<std::size_t>(i)] != 0) finding("key %04X: byte %d behind the record not zero", k.key, i);
    }
    for (unsigned sjis : {0x8140u, 0x889Fu, 0x88A0u, 0x9FFCu, 0xF040u}) {
      qz::nls::fonts::PointSink sink(points.data(), NLS_STROKE_POINTS_MAX, 23.0, 23.0);
      const int r = qz::nls::fonts::indexed_strokes(b, sjis, sink);
      if (r != -1004 && (r < 0 || r > NLS_STROKE_POINTS_MAX)) finding("strokes of %04X: %d", sjis, r);
    }
  };
  read_keys(false);
  const int x = 0;
  std::vector<std::uint8_t> buffer;
  int buffer_size = 0;
  if (caller_buffer) {
    buffer_size = buffer_kb * 1024;
    buffer.assign(static_cast<std::size_t>(buffer_size) + 1, 0);
  }
  const int attached =
      NLS_strk_ixattach(&b, &selection, &x, buffer_size > 0 ? buffer.data() : nullptr, &buffer_size);
  if (mode != 0 && attached != -10) finding("an attach to a block open for writing gives %d", attached);
  if (attached > 0 && (attached % 1024 != 0 || (caller_buffer && attached > buffer_size)))
    finding("attach uses %d bytes of a buffer of %d", attached, buffer_size);
  read_keys(true);
  NLS_strk_ixclose(&b, nullptr);
  if (b != nullptr) finding("close leaves the block");
  return 0;
}
