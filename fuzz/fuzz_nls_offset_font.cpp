// Fuzzes the offset font reader: the input is both the standard and the
// user-area file.
#include <cstdint>
#include <vector>

#include "QZNLS/nls/font_readers.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qz::nls::fonts;
  const std::string path = qz::fuzz::write_file("QZNLS/OFS.FNT", data, size);
  OffsetFont font;
  if (font.open(path, path) != 0) return 0;
  std::vector<NlsStrokePoint> points(NLS_OFFSET_POINTS_MAX);
  for (unsigned first : {0x81u, 0x88u, 0x9Fu, 0xE0u, 0xEAu, 0xF0u, 0xF3u, 0xFAu, 0xFCu, 0xFDu})
    for (unsigned second = 0x3F; second <= 0xFD; ++second) {
      PointSink sink(points.data(), NLS_OFFSET_POINTS_MAX, 15.0, 15.0);
      font.strokes(first << 8 | second, sink);
    }
  return 0;
}
