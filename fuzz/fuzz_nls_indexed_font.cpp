// Fuzzes the indexed font files: the input split into an index file and a
// data file of the double-byte set (the headers and the other sets fixed),
// then opened, attached, read by key and closed through the exported calls.
#include <cstdint>
#include <vector>

#include "QZNLS/nls/font_readers.h"
#include "fuzz_files.h"
#include "qznls.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t split = size == 0 ? 0 : data[0] * size / 256;
  const std::vector<std::uint8_t> header(128, 'H');
  qz::fuzz::write_file("IX/N00KH01.FNH", header.data(), header.size());
  qz::fuzz::write_file("IX/N00KI01.FNI", data, split);
  qz::fuzz::write_file("IX/N00KD01.FND", data + split, size - split);
  qz::fuzz::write_file("IX/N00KD02.FND", data, size);
  NlsIxBlock* b = nullptr;
  const int number = 0, kind = 1, sets = 2, mode = 0, style = 0;
  if (NLS_strk_ixopen(&b, &number, &kind, &sets, &mode, &style, "F:\\IX") != 0) return 0;
  std::vector<std::uint8_t> out(1024);
  const int x = 0, out_size = 1024, with_header = (size & 1) ? 1 : 0;
  std::vector<NlsStrokePoint> points(NLS_STROKE_POINTS_MAX);
  auto read_keys = [&] {
    for (int key : {0x4040, 0x41A1, 0x8FA1, 0xB0A1, 0xB0FE, 0xFEFE, 0x80A1}) {
      int k = key;
      NLS_strk_ixread(&b, &kind, &k, &x, out.data(), &out_size, &with_header);
    }
    for (unsigned sjis : {0x8140u, 0x889Fu, 0x88A0u, 0x9FFCu}) {
      qz::nls::fonts::PointSink sink(points.data(), NLS_STROKE_POINTS_MAX, 23.0, 23.0);
      qz::nls::fonts::indexed_strokes(b, sjis, sink);
    }
  };
  read_keys();
  const int selection = 3, zero = 0;
  NLS_strk_ixattach(&b, &selection, &x, nullptr, &zero);
  read_keys();
  NLS_strk_ixclose(&b, nullptr);
  return 0;
}
